; Who Quirvenc is installed for, and a Quirvenc that runs while it is being
; installed or removed. Included by quirvenc.nsi after its languages.
;
; Per user (the default, no administrator): the user's programs folder, the
; user's Start menu, registered under HKCU. For everyone (the choice page's
; second option, or /ALLUSERS): Program Files, the common Start menu,
; registered under HKLM, for schools whose AppLocker rules block programs in
; the users' folders. That needs the administrator: the installer starts
; itself again with the rights asked for; in silent mode it stops instead
; (exit code 740) and says so.
;
; A running Quirvenc holds its files open: the installer and the uninstaller
; wait until it is closed (Retry) or stop before changing a file (silent
; mode: exit code 5), so no mix of old and new files is left.

!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "nsDialogs.nsh"

!define QUIRVENC_NEEDS_ADMIN 740
!define QUIRVENC_IS_RUNNING 5

Var AllUsers      ; 1: installed for everyone
Var PerUserDir    ; the folder a per-user install goes to
Var EveryoneRadio

LangString MODE_TITLE ${LANG_CATALAN} "Per a qui s'instal·la Quirvenc"
LangString MODE_TITLE ${LANG_SPANISH} "Para quién se instala Quirvenc"
LangString MODE_TITLE ${LANG_ENGLISH} "Who Quirvenc is installed for"
LangString MODE_JUST_ME ${LANG_CATALAN} "Només per a mi (no cal ser administrador)"
LangString MODE_JUST_ME ${LANG_SPANISH} "Solo para mí (no hace falta ser administrador)"
LangString MODE_JUST_ME ${LANG_ENGLISH} "Just for me (no administrator needed)"
LangString MODE_EVERYONE ${LANG_CATALAN} "Per a tots els usuaris, a Program Files (cal ser administrador; per a escoles que bloquegen els programes de les carpetes dels usuaris)"
LangString MODE_EVERYONE ${LANG_SPANISH} "Para todos los usuarios, en Program Files (hace falta ser administrador; para escuelas que bloquean los programas de las carpetas de los usuarios)"
LangString MODE_EVERYONE ${LANG_ENGLISH} "For everyone on this computer, in Program Files (needs an administrator; for schools that block programs in the users' folders)"
LangString NEEDS_ADMIN ${LANG_CATALAN} "Per instal·lar o desinstal·lar Quirvenc per a tots els usuaris cal ser administrador. Executeu-lo com a administrador."
LangString NEEDS_ADMIN ${LANG_SPANISH} "Para instalar o desinstalar Quirvenc para todos los usuarios hace falta ser administrador. Ejecútelo como administrador."
LangString NEEDS_ADMIN ${LANG_ENGLISH} "Installing or removing Quirvenc for everyone needs an administrator. Run it as administrator."
LangString RUNNING ${LANG_CATALAN} "Quirvenc s'està executant. Tanqueu-lo (clic amb el botó dret a la seva finestra, Sortir) i premeu Reintenta."
LangString RUNNING ${LANG_SPANISH} "Quirvenc se está ejecutando. Ciérrelo (clic con el botón derecho en su ventana, Salir) y pulse Reintentar."
LangString RUNNING ${LANG_ENGLISH} "Quirvenc is running. Close it (right-click on its window, Sortir) and press Retry."

!macro QUIRVENC_SHELL_CONTEXT
  ${If} $AllUsers == 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
!macroend

; Both the installer's and the uninstaller's copy of each function.
!macro QUIRVENC_RUNNING_CHECK prefix
; $0 := 1 when a Quirvenc runs: this user's (its single-instance mutex,
; "Local\Quirvenc-<user name>", is there) or anyone's from $INSTDIR (its
; program cannot be opened for writing).
Function ${prefix}QuirvencRunning
  StrCpy $0 0
  System::Call 'advapi32::GetUserNameW(w .r1, *i ${NSIS_MAX_STRLEN}) i .r2'
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Local\Quirvenc-$1") p .r2'
  ${If} $2 != 0
    System::Call 'kernel32::CloseHandle(p r2)'
    StrCpy $0 1
  ${ElseIf} ${FileExists} "$INSTDIR\quirvenc.exe"
    ClearErrors
    FileOpen $1 "$INSTDIR\quirvenc.exe" a
    ${If} ${Errors}
      StrCpy $0 1
    ${Else}
      FileClose $1
    ${EndIf}
  ${EndIf}
FunctionEnd

; Returns once no Quirvenc runs; stops the whole run when the user cancels
; (always in silent mode).
Function ${prefix}QuirvencMustNotRun
  retry:
    Call ${prefix}QuirvencRunning
    StrCmp $0 0 done
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(RUNNING)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel ${QUIRVENC_IS_RUNNING}
    Quit
  done:
FunctionEnd

; $0 := 1 when this process has the administrator's rights.
Function ${prefix}QuirvencIsAdmin
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
FunctionEnd

; Stops with the administrator message (silent) or starts this program again
; with the rights asked for, giving it `params`.
Function ${prefix}QuirvencAgainAsAdmin
  Exch $3
  IfSilent 0 +4
    MessageBox MB_OK|MB_ICONSTOP "$(NEEDS_ADMIN)" /SD IDOK
    SetErrorLevel ${QUIRVENC_NEEDS_ADMIN}
    Quit
  ExecShell "runas" "$EXEPATH" "$3"
  Quit
FunctionEnd
!macroend
!insertmacro QUIRVENC_RUNNING_CHECK ""
!insertmacro QUIRVENC_RUNNING_CHECK "un."

Function .onInit
  StrCpy $PerUserDir $INSTDIR
  StrCpy $AllUsers 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
  ${ElseIfNot} ${Silent}
    ; The page offers an earlier install for everyone again; a silent
    ; install without /ALLUSERS stays the user's own.
    ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R1 != ""
      StrCpy $AllUsers 1
    ${EndIf}
  ${EndIf}
  ${If} $AllUsers == 1
    ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R1 == ""
      StrCpy $R1 "$PROGRAMFILES64\Quirvenc"
    ${EndIf}
    StrCpy $INSTDIR $R1
  ${EndIf}
  ; Asked for on the command line: the rights are needed now (the choice
  ; page asks for them when it is left).
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R1
  ${IfNot} ${Errors}
    Call QuirvencIsAdmin
    ${If} $0 == 0
      Push "$R0"
      Call QuirvencAgainAsAdmin
    ${EndIf}
  ${EndIf}
  Call QuirvencMustNotRun
FunctionEnd

Function InstallModePage
  !insertmacro MUI_HEADER_TEXT "$(MODE_TITLE)" ""
  nsDialogs::Create 1018
  Pop $1
  ${NSD_CreateRadioButton} 0 10u 100% 12u "$(MODE_JUST_ME)"
  Pop $1
  ${NSD_CreateRadioButton} 0 30u 100% 24u "$(MODE_EVERYONE)"
  Pop $EveryoneRadio
  ${If} $AllUsers == 1
    ${NSD_Check} $EveryoneRadio
  ${Else}
    ${NSD_Check} $1
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function InstallModeLeave
  ${NSD_GetState} $EveryoneRadio $1
  ${If} $1 == ${BST_CHECKED}
    Call QuirvencIsAdmin
    ${If} $0 == 0
      Push "/ALLUSERS"
      Call QuirvencAgainAsAdmin
    ${EndIf}
    ${If} $AllUsers != 1
      StrCpy $INSTDIR "$PROGRAMFILES64\Quirvenc"
    ${EndIf}
    StrCpy $AllUsers 1
  ${Else}
    ${If} $AllUsers == 1
      StrCpy $INSTDIR $PerUserDir
    ${EndIf}
    StrCpy $AllUsers 0
  ${EndIf}
FunctionEnd

; The uninstaller removes the install it belongs to: for everyone when
; HKLM names its folder.
Function un.onInit
  StrCpy $AllUsers 0
  ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R1 == $INSTDIR
    StrCpy $AllUsers 1
    Call un.QuirvencIsAdmin
    ${If} $0 == 0
      Push "_?=$INSTDIR"
      Call un.QuirvencAgainAsAdmin
    ${EndIf}
  ${EndIf}
  Call un.QuirvencMustNotRun
FunctionEnd
