#!/usr/bin/env python3
# Writes the reader windows' message files MisI01.dat (Spanish), MisI02.dat (Catalan) and MisI03.dat (English):
# Windows-1252 text, CR LF line ends, line n = message n. Run it here after changing a text.
import pathlib

BOTONS = ["cmdOpenCom", "cmdOpenTCP", "cmdClose", "cmdScanCom", "cTestLink", "cStartUp", "cGetFWVersion",
          "cShutDown", "cLedGreen", "cLedRed", "cBeeper", "cConfig", "cmdStart", "cmdStop", "cWakeUp", "cmdClear"]

# message number -> (Spanish, Catalan, English)
T = {
    1: ("Español", "Català", "English"),
    2: ("Programa de demostración - KRD13Mv2", "Programa de demostració - KRD13Mv2", "Demonstration program - KRD13Mv2"),
}
labels = [
    ("Posición (0..23):", "Posició (0..23):", "Position (0..23):"),
    ("Key:", "Clau:", "Key:"),
    ("Bloque donde realizar el login:", "Bloc on fer el login:", "Block to log in to:"),
    ("Bloque donde realizar la lectura:", "Bloc on fer la lectura:", "Block to read:"),
    ("Bloque donde realizar la operación:", "Bloc on fer l'operació:", "Block to write:"),
    ("Datos:", "Dades:", "Data:"),
    ("Origen", "Origen", "Source"),
    ("---->", "---->", "---->"),
    ("Destino", "Destí", "Target"),
    ("Operación", "Operació", "Operation"),
    ("Origen", "Origen", "Source"),
    ("Value", "Valor", "Value"),
    ("Destino", "Destí", "Target"),
    ("Origen", "Origen", "Source"),
    ("---->", "---->", "---->"),
    ("Destino", "Destí", "Target"),
    ("Utilizar Key de la posicion (0..23):", "Fer servir la clau de la posició (0..23):", "Use the key at position (0..23):"),
    ("Tipo de Key:", "Tipus de clau:", "Key type:"),
]
for j, t in enumerate(labels):
    T[5 + j] = t
frames = [
    ("Canal de comunicaciones", "Canal de comunicacions", "Communication link"),
    ("Instrucciones del lector", "Instruccions del lector", "Reader commands"),
    ("Ejecución automática", "Execució automàtica", "Automatic run"),
    ("Seleccionar las operaciones a realizar", "Seleccioneu les operacions a fer", "Operations to run"),
    ("Activación de leds", "Activació dels leds", "LEDs"),
]
for j, t in enumerate(frames):
    T[30 + j] = t
checks = [
    ("WriteKeyE2P", "WriteKeyE2P", "WriteKeyE2P"),
    ("Select", "Select", "Select"),
    ("Led verde", "Led verd", "Green LED"),
    ("Led rojo", "Led vermell", "Red LED"),
    ("Buzzer/Relé", "Brunzidor/Relé", "Buzzer/Relay"),
    ("Login", "Login", "Login"),
    ("ReadBlock", "ReadBlock", "ReadBlock"),
    ("WriteBlock", "WriteBlock", "WriteBlock"),
    ("Write-ReadBlock", "Write-ReadBlock", "Write-ReadBlock"),
    ("Backup", "Backup", "Backup"),
    ("Backup-Read", "Backup-Read", "Backup-Read"),
    ("Increment / Decrement", "Increment / Decrement", "Increment / Decrement"),
    ("Restore", "Restore", "Restore"),
    ("Halt", "Halt", "Halt"),
]
for j, t in enumerate(checks):
    T[40 + j] = t
T[55] = ("KeyA", "Clau A", "Key A")
T[56] = ("KeyB", "Clau B", "Key B")
botons = [
    ("Abrir COM", "Obrir COM", "Open COM"),
    ("Abrir TCP", "Obrir TCP", "Open TCP"),
    ("  Cerrar puerto comunicaciones", "  Tancar el port de comunicacions", "  Close the link"),
    ("Escaneo de puertos serie", "Cerca de ports sèrie", "Scan serial ports"),
    ("TestLink", "TestLink", "TestLink"),
    ("StartUp", "StartUp", "StartUp"),
    ("GetFWVersion", "GetFWVersion", "GetFWVersion"),
    ("ShutDown", "ShutDown", "ShutDown"),
    ("Led Green", "Led verd", "Green LED"),
    ("Led Red", "Led vermell", "Red LED"),
    ("Buzzer / Rele", "Brunzidor / Relé", "Buzzer / Relay"),
    ("Configuración...", "Configuració...", "Settings..."),
    ("Start", "Inici", "Start"),
    ("Stop", "Atura", "Stop"),
    ("WakeUp", "WakeUp", "WakeUp"),
    ("Clear", "Esborra", "Clear"),
    ("WriteKeyE2P", "WriteKeyE2P", "WriteKeyE2P"),
]
for j, t in enumerate(botons):
    T[60 + j] = t
tips_botons = [
    ("Abre el puerto serie indicado", "Obre el port sèrie indicat", "Opens the serial port given"),
    ("Conecta con el lector de red", "Connecta amb el lector de xarxa", "Connects to the network reader"),
    ("Cierra el enlace abierto", "Tanca l'enllaç obert", "Closes the open link"),
    ("Busca los puertos serie libres", "Cerca els ports sèrie lliures", "Looks for free serial ports"),
    ("Comprueba el enlace con el lector", "Comprova l'enllaç amb el lector", "Checks the link to the reader"),
    ("Pone en marcha el lector", "Engega el lector", "Starts the reader up"),
    ("Pide la versión del firmware", "Demana la versió del firmware", "Asks for the firmware version"),
    ("Apaga el lector", "Atura el lector", "Shuts the reader down"),
    ("Enciende el led verde un momento", "Encén el led verd un moment", "Lights the green LED briefly"),
    ("Enciende el led rojo un momento", "Encén el led vermell un moment", "Lights the red LED briefly"),
    ("Activa el zumbador o el relé un momento", "Activa el brunzidor o el relé un moment", "Sounds the buzzer or works the relay briefly"),
    ("Parámetros del lector", "Paràmetres del lector", "The reader's settings"),
    ("Empieza la prueba automática de tarjetas", "Comença la prova automàtica de targetes", "Starts the automatic card test"),
    ("Detiene la prueba automática", "Atura la prova automàtica", "Stops the automatic test"),
    ("Despierta las tarjetas en reposo", "Desperta les targetes en repòs", "Wakes halted cards"),
    ("Vacía la lista", "Buida la llista", "Empties the log"),
]
for j, t in enumerate(tips_botons):
    T[85 + j] = t
tips_textos = [
    ("Número de puerto COM", "Número del port COM", "COM port number"),
    ("Nombre o dirección del lector de red", "Nom o adreça del lector de xarxa", "Network reader's name or address"),
    ("Posición de la clave en el lector", "Posició de la clau al lector", "Key position in the reader"),
    ("Clave: 12 cifras hexadecimales", "Clau: 12 xifres hexadecimals", "Key: 12 hex digits"),
    ("Bloque del login", "Bloc del login", "Login block"),
    ("Bloque que se lee", "Bloc que es llegeix", "Block to read"),
    ("Bloque que se escribe", "Bloc que s'escriu", "Block to write"),
    ("Datos: 32 cifras hexadecimales", "Dades: 32 xifres hexadecimals", "Data: 32 hex digits"),
    ("Bloque de origen", "Bloc d'origen", "Source block"),
    ("Bloque de destino", "Bloc de destí", "Target block"),
    ("Bloque de origen", "Bloc d'origen", "Source block"),
    ("Valor: 8 cifras hexadecimales", "Valor: 8 xifres hexadecimals", "Value: 8 hex digits"),
    ("Bloque de destino", "Bloc de destí", "Target block"),
    ("Bloque de origen", "Bloc d'origen", "Source block"),
    ("Bloque de destino", "Bloc de destí", "Target block"),
    ("Posición de la clave del login", "Posició de la clau del login", "Login key position"),
]
for j, t in enumerate(tips_textos):
    T[110 + j] = t
T[130] = ("Velocidad del puerto", "Velocitat del port", "Port speed")
T[131] = ("Incrementar o decrementar", "Incrementar o decrementar", "Increment or decrement")
T[132] = ("Incremento", "Increment", "Increment")
T[133] = ("Decremento", "Decrement", "Decrement")
tips_checks = [
    ("Escribe la clave en el lector (una vez)", "Escriu la clau al lector (un cop)", "Writes the key into the reader (once)"),
    ("Siempre se selecciona la tarjeta", "La targeta sempre se selecciona", "The card is always selected"),
    ("Led verde al leer una tarjeta", "Led verd en llegir una targeta", "Green LED on each card"),
    ("Led rojo al leer una tarjeta", "Led vermell en llegir una targeta", "Red LED on each card"),
    ("Zumbador al leer una tarjeta", "Brunzidor en llegir una targeta", "Buzzer on each card"),
    ("Login en el bloque", "Login al bloc", "Log in to the block"),
    ("Lee el bloque", "Llegeix el bloc", "Reads the block"),
    ("Escribe el bloque", "Escriu el bloc", "Writes the block"),
    ("Escribe y lee el bloque", "Escriu i llegeix el bloc", "Writes and reads the block"),
    ("Copia de seguridad del bloque", "Còpia de seguretat del bloc", "Backs the block up"),
    ("Copia de seguridad y lectura", "Còpia de seguretat i lectura", "Backs up and reads"),
    ("Suma o resta al bloque de valor", "Suma o resta al bloc de valor", "Adds to or takes from the value block"),
    ("Restaura el bloque", "Restaura el bloc", "Restores the block"),
    ("Siempre se detiene la tarjeta", "La targeta sempre s'atura", "The card is always halted"),
]
for j, t in enumerate(tips_checks):
    T[135 + j] = t
T[150] = ("Usar la clave A", "Fer servir la clau A", "Use key A")
T[151] = ("Usar la clave B", "Fer servir la clau B", "Use key B")

# The reader parameter window.
T[155] = ("Parámetros del lector KRD13Mv2", "Paràmetres del lector KRD13Mv2", "KRD13Mv2 reader settings")
cfg_labels = [
    ("Nivel:", "Nivell:", "Level:"),
    ("Clave:", "Clau:", "Password:"),
    ("Salida (00-03):", "Sortida (00-03):", "Output (00-03):"),
    ("Tiempo (00-FF):", "Temps (00-FF):", "Time (00-FF):"),
    ("Relé:", "Relé:", "Relay:"),
    ("Tiempo (00-FF):", "Temps (00-FF):", "Time (00-FF):"),
    ("Preg:", "Preg:", "Req:"),
    ("Res:", "Res:", "Ans:"),
    ("Referencia de personalización:", "Referència de personalització:", "Custom module reference:"),
]
for j, t in enumerate(cfg_labels):
    T[160 + j] = t
cfg_frames = [
    ("Bytes de configuración", "Bytes de configuració", "Configuration bytes"),
    ("Nivel de seguridad", "Nivell de seguretat", "Security level"),
    ("Salidas digitales", "Sortides digitals", "Digital outputs"),
    ("Relés", "Relés", "Relays"),
    ("Módulo personalizado", "Mòdul personalitzat", "Custom module"),
]
for j, t in enumerate(cfg_frames):
    T[175 + j] = t
T[185] = ("Configuración", "Configuració", "Settings")
T[186] = ("Salidas y relés", "Sortides i relés", "Outputs and relays")
T[187] = ("Módulo personalizado", "Mòdul personalitzat", "Custom module")
cfg_botons = [
    ("Leer todo", "Llegeix-ho tot", "Read all"),
    ("Valores de fábrica", "Valors de fàbrica", "Factory settings"),
    ("Aplicar", "Aplica", "Apply"),
    ("Fijar nivel", "Fixa el nivell", "Set level"),
    ("Activar", "Activa", "Pulse"),
    ("Encender", "Encén", "On"),
    ("Apagar", "Apaga", "Off"),
    ("Activar", "Activa", "Pulse"),
    ("Encender", "Encén", "On"),
    ("Apagar", "Apaga", "Off"),
    ("Programar módulo personalizado", "Programa el mòdul personalitzat", "Program the custom module"),
    ("Leer  referencia del módulo personalizado", "Llegeix la referència del mòdul personalitzat", "Read the custom module's reference"),
]
for j, t in enumerate(cfg_botons):
    T[190 + j] = t
T[202] = (">>", ">>", ">>")
T[203] = ("Elegir el fichero S19 del módulo", "Tria el fitxer S19 del mòdul", "Choose the module's S19 file")
cfg_tips_botons = [
    ("Lee los 30 bytes de configuración", "Llegeix els 30 bytes de configuració", "Reads the 30 configuration bytes"),
    ("Vuelve a la configuración de fábrica", "Torna a la configuració de fàbrica", "Restores the factory settings"),
    ("Aplica la configuración escrita", "Aplica la configuració escrita", "Applies the settings written"),
    ("Fija el nivel de seguridad con la clave", "Fixa el nivell de seguretat amb la clau", "Sets the security level with the password"),
    ("Activa la salida durante el tiempo indicado", "Activa la sortida durant el temps indicat", "Works the output for the time given"),
    ("Enciende la salida", "Encén la sortida", "Switches the output on"),
    ("Apaga la salida", "Apaga la sortida", "Switches the output off"),
    ("Activa el relé durante el tiempo indicado", "Activa el relé durant el temps indicat", "Works the relay for the time given"),
    ("Cierra el relé", "Tanca el relé", "Switches the relay on"),
    ("Abre el relé", "Obre el relé", "Switches the relay off"),
    ("Graba y verifica un módulo desde un fichero S19", "Grava i verifica un mòdul des d'un fitxer S19", "Writes and verifies a module from an S19 file"),
    ("Lee la referencia del módulo grabado", "Llegeix la referència del mòdul gravat", "Reads the reference of the module in the reader"),
]
for j, t in enumerate(cfg_tips_botons):
    T[210 + j] = t
T[222] = ("Escribe este byte en el lector", "Escriu aquest byte al lector", "Writes this byte into the reader")
cfg_tips_caixes = [
    ("Nivel de seguridad", "Nivell de seguretat", "Security level"),
    ("Clave de seguridad (un byte)", "Clau de seguretat (un byte)", "Security password (one byte)"),
    ("Número de salida", "Número de sortida", "Output number"),
    ("Tiempo de activación", "Temps d'activació", "Time it stays on"),
    ("Número de relé", "Número de relé", "Relay number"),
    ("Tiempo de activación", "Temps d'activació", "Time it stays on"),
    ("Última petición enviada", "Última petició enviada", "Last request sent"),
    ("Última respuesta recibida", "Última resposta rebuda", "Last answer received"),
]
for j, t in enumerate(cfg_tips_caixes):
    T[230 + j] = t
noms_cfg = ["UART", "T_UART", "RFU", "RFU", "TExpl", "PwMang", "OpMode", "Cfg_Lec", "Echo", "RFU", "LedOK",
            "BeepOK", "LedER", "BeepER", "RFU", "SecLev", "SecKey", "BNum", "KeyA/B", "KeyNum", "Start", "Fin"]
noms_cfg += ["RFU"] * 8
for k, nom in enumerate(noms_cfg):
    l = "B%02X.%s:" % (k + 1, nom)
    T[240 + k] = (l, l, l)
    if nom == "RFU":
        tip = ("Reservado", "Reservat", "Reserved")
    else:
        tip = ("Byte %d de configuración" % (k + 1), "Byte %d de configuració" % (k + 1), "Configuration byte %d" % (k + 1))
    T[275 + k] = tip

aqui = pathlib.Path(__file__).parent
for col in range(3):
    n = max(T)
    linies = [T[i][col] if i in T else "" for i in range(1, n + 1)]
    (aqui / f"MisI0{col + 1}.dat").write_bytes(("\r\n".join(linies) + "\r\n").encode("cp1252"))
