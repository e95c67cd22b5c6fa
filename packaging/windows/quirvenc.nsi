; SPDX-License-Identifier: GPL-3.0-or-later
; Quirvenc's per-user installer for Windows (NSIS 3, makensis). It needs no
; administrator: the programs go to the user's own programs folder, the
; shortcuts to the user's Start menu, and the uninstaller is registered for
; the user only. /S installs or uninstalls silently. An install for everyone
; is a choice (/ALLUSERS in silent mode): see InstallMode.nsh.
;
; makensis -DVERSION=26.0 -DFILE_VERSION=26.0.0.0 -DSTAGE=folder -DICON=file.ico
;          -DPUBLISHER=name [-DHELP_URL=address] -DOUTFILE=installer.exe quirvenc.nsi
; STAGE holds quirvenc.exe, keyguard.exe, quirvenc-demo-game.exe, LLEGEIX-ME.txt,
; LICENSE.txt, THIRD-PARTY.txt and the guides as web pages in guia\.

; -DSIGN=command signs the installer and the uninstaller it writes (the
; command gets the file's path).
!ifdef SIGN
  !finalize '${SIGN} "%1"' = 0
  !uninstfinalize '${SIGN} "%1"' = 0
!endif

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
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "© 2006-2026 ${PUBLISHER}. GPL-3.0-or-later"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The finish page offers to start Quirvenc on the practice game.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(SHORTCUT_DEMO)"
!define MUI_FINISHPAGE_RUN_FUNCTION StartWithPracticeGame
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
Page custom InstallModePage InstallModeLeave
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
; The user guide in the installer's language, and its Start-menu shortcut.
LangString SHORTCUT_GUIDE ${LANG_CATALAN} "Guia d'ús"
LangString SHORTCUT_GUIDE ${LANG_SPANISH} "Guía de uso"
LangString SHORTCUT_GUIDE ${LANG_ENGLISH} "User guide"
LangString GUIDE_PAGE ${LANG_CATALAN} "guia-ca.html"
LangString GUIDE_PAGE ${LANG_SPANISH} "guia-es.html"
LangString GUIDE_PAGE ${LANG_ENGLISH} "guide-en.html"
!addincludedir "${__FILEDIR__}"
!include "InstallMode.nsh"

Function StartWithPracticeGame
  Exec '"$INSTDIR\quirvenc.exe" "$INSTDIR\quirvenc-demo-game.exe"'
FunctionEnd

Section "Quirvenc"
  Call QuirvencMustNotRun  ; started again while the pages were shown
  !insertmacro QUIRVENC_SHELL_CONTEXT
  SetOutPath "$INSTDIR"
  File "${STAGE}\quirvenc.exe"
  File "${STAGE}\keyguard.exe"
  File "${STAGE}\quirvenc-demo-game.exe"
  File "${STAGE}\LLEGEIX-ME.txt"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\THIRD-PARTY.txt"
  SetOutPath "$INSTDIR\guia"
  File /r "${STAGE}\guia\*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Quirvenc"
  CreateShortcut "$SMPROGRAMS\Quirvenc\Quirvenc.lnk" "$INSTDIR\quirvenc.exe" "" \
    "$INSTDIR\quirvenc.exe" 0
  CreateShortcut "$SMPROGRAMS\Quirvenc\$(SHORTCUT_DEMO).lnk" "$INSTDIR\quirvenc.exe" \
    '"$INSTDIR\quirvenc-demo-game.exe"' "$INSTDIR\quirvenc.exe" 0
  CreateShortcut "$SMPROGRAMS\Quirvenc\$(SHORTCUT_GUIDE).lnk" "$INSTDIR\guia\$(GUIDE_PAGE)"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Quirvenc"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
!ifdef HELP_URL
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "HelpLink" "${HELP_URL}"
!else
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "HelpLink" "$INSTDIR\guia\$(GUIDE_PAGE)"
!endif
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quirvenc.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The user's settings (%APPDATA%\Quirvenc) stay, as they do for a reinstall.
Section "Uninstall"
  Call un.QuirvencMustNotRun
  !insertmacro QUIRVENC_SHELL_CONTEXT
  Delete "$INSTDIR\quirvenc.exe"
  Delete "$INSTDIR\keyguard.exe"
  Delete "$INSTDIR\quirvenc-demo-game.exe"
  Delete "$INSTDIR\LLEGEIX-ME.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD-PARTY.txt"
  RMDir /r "$INSTDIR\guia"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Quirvenc\Quirvenc.lnk"
  ; Every language's name: the uninstaller may speak another than the installer.
  Delete "$SMPROGRAMS\Quirvenc\Quirvenc amb el joc de prova.lnk"
  Delete "$SMPROGRAMS\Quirvenc\Quirvenc con el juego de prueba.lnk"
  Delete "$SMPROGRAMS\Quirvenc\Quirvenc with the practice game.lnk"
  Delete "$SMPROGRAMS\Quirvenc\Guia d'ús.lnk"
  Delete "$SMPROGRAMS\Quirvenc\Guía de uso.lnk"
  Delete "$SMPROGRAMS\Quirvenc\User guide.lnk"
  RMDir "$SMPROGRAMS\Quirvenc"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
