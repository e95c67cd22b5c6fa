; Quirvenc's per-user installer for Windows (NSIS 3, makensis). It needs no
; administrator: the programs go to the user's own programs folder, the
; shortcuts to the user's Start menu, and the uninstaller is registered for
; the user only. /S installs or uninstalls silently.
;
; makensis -DVERSION=26.0 -DFILE_VERSION=26.0.0.0 -DSTAGE=folder -DICON=file.ico
;          -DOUTFILE=installer.exe quirvenc.nsi
; STAGE holds quirvenc.exe, keyguard.exe, quirvenc-demo-game.exe and
; LLEGEIX-ME.txt.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quirvenc"

Name "Quirvenc"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Quirvenc"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Quirvenc ${VERSION}"

VIProductVersion "${FILE_VERSION}"
VIFileVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "Quirvenc"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Quirvenc ${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Quirvenc"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The finish page offers to start Quirvenc on the practice game.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(SHORTCUT_DEMO)"
!define MUI_FINISHPAGE_RUN_FUNCTION StartWithPracticeGame
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is the default; the system's own language is chosen when listed.
!insertmacro MUI_LANGUAGE "Catalan"
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_LANGUAGE "English"

LangString SHORTCUT_DEMO ${LANG_CATALAN} "Quirvenc amb el joc de prova"
LangString SHORTCUT_DEMO ${LANG_SPANISH} "Quirvenc con el juego de prueba"
LangString SHORTCUT_DEMO ${LANG_ENGLISH} "Quirvenc with the practice game"

Function StartWithPracticeGame
  Exec '"$INSTDIR\quirvenc.exe" "$INSTDIR\quirvenc-demo-game.exe"'
FunctionEnd

Section "Quirvenc"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}\quirvenc.exe"
  File "${STAGE}\keyguard.exe"
  File "${STAGE}\quirvenc-demo-game.exe"
  File "${STAGE}\LLEGEIX-ME.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Quirvenc"
  CreateShortcut "$SMPROGRAMS\Quirvenc\Quirvenc.lnk" "$INSTDIR\quirvenc.exe" "" \
    "$INSTDIR\quirvenc.exe" 0
  CreateShortcut "$SMPROGRAMS\Quirvenc\$(SHORTCUT_DEMO).lnk" "$INSTDIR\quirvenc.exe" \
    '"$INSTDIR\quirvenc-demo-game.exe"' "$INSTDIR\quirvenc.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quirvenc"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Quirvenc"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quirvenc.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The user's settings (%APPDATA%\Quirvenc) stay, as they do for a reinstall.
Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\quirvenc.exe"
  Delete "$INSTDIR\keyguard.exe"
  Delete "$INSTDIR\quirvenc-demo-game.exe"
  Delete "$INSTDIR\LLEGEIX-ME.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Quirvenc\Quirvenc.lnk"
  ; Every language's name: the uninstaller may speak another than the installer.
  Delete "$SMPROGRAMS\Quirvenc\Quirvenc amb el joc de prova.lnk"
  Delete "$SMPROGRAMS\Quirvenc\Quirvenc con el juego de prueba.lnk"
  Delete "$SMPROGRAMS\Quirvenc\Quirvenc with the practice game.lnk"
  RMDir "$SMPROGRAMS\Quirvenc"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
