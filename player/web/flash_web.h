#pragma once
// The film player module (libquibolet_flash.so): Ruffle, the Flash player that runs in a web page, inside a Qt
// WebEngine view. The program loads it by absolute path at the first film (or when a loaded exercise names one),
// so that a run without films never maps the web engine. Its boundary is plain C: no exception crosses it, and a
// call that fails answers as a player that cannot play (no view, or a view that stays black).
//
// Every name below is bound when the module loads; one missing refuses the module whole.

#ifdef __cplusplus
extern "C" {
#endif

// A new film view as a child of finestra (a QWidget*), black, with Ruffle read from the folder carpeta_ruffle
// (UTF-8, the folder that holds ruffle.js). The page and Ruffle's code load at once, and a blank film is played
// once so that the first real film starts without compiling Ruffle. NULL when Ruffle is not in its folder or the
// view cannot be made.
void* quibolet_flash_vista(void* finestra, const char* carpeta_ruffle);
// Loads and plays the film at url (a file URL, UTF-8) in a view made above; the previous film stops. 0 when the
// load was handed to the page (or is queued until the page is ready), -1 otherwise.
int quibolet_flash_carregar(void* vista, const char* url);
// Loads the film at url (as above) into the view ahead of its presentation, hidden and paused before its first
// frame; when quibolet_flash_carregar later asks for the same url, that film starts at once from its first frame.
// A film loaded ahead before and not yet presented is dropped. 0 when handed to the page (or queued until the page
// is ready), -1 otherwise.
int quibolet_flash_precarregar(void* vista, const char* url);
// Stops the film playing in the view and leaves it black, ready for the next film.
void quibolet_flash_aturar(void* vista);
// 1 once the page and Ruffle are ready for a film, 0 while they load, -1 when the view cannot play (its page
// failed or its renderer ended): it then shows black.
int quibolet_flash_estat(void* vista);
// 1 once the film asked for last by quibolet_flash_carregar shows its first frame on the screen (the view's window
// mapped, and its paint without the cover flushed to the window system), 0 while it loads (or none was asked for
// since the last stop), -1 when the view cannot play, or that film cannot (a file missing, unreadable or not a
// film: told once on the error output): it shows black.
int quibolet_flash_mostrat(void* vista);

#ifdef __cplusplus
}
#endif
