; Installer of the Windows program, built by build.sh with makensis:
;   makensis -INPUTCHARSET UTF8 -DAPP_DIR=<portable folder> -DAPP_VERSION=<x.y.z.w>
;            -DAPP_ICON=<program.ico> -DFILE_LIST=<nsh> -DOUT_FILE=<setup.exe> installer.nsi
; FILE_LIST holds one Delete line per top-level file of the portable folder.
; A per-user install (no administrator rights): the program folder under the user's local
; programs folder, a Start-menu entry, autostart at login when chosen, and an uninstaller that
; removes what was installed and never the user's data folder (%APPDATA%\QuorvikPcAssist).
; Unattended: setup.exe /S [/AUTOSTART] [/D=<folder>]; uninstall.exe /S.
; The pages are in Simplified Chinese, Traditional Chinese or English, picked from the user's
; Windows display language by the rule the program itself follows.
Unicode true
; 64-bit like the program, so that it also runs under a 64-bit-only Wine.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

; The Simplified name, under which earlier versions made their Start-menu entry.
!define PRODUCT "Quorvik电脑助手"
!define EXE "QuorvikPcAssist.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\QuorvikPcAssist"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define APPROVED_KEY "Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run"

Name "$(ProductName)"
OutFile "${OUT_FILE}"
InstallDir "$LOCALAPPDATA\Programs\QuorvikPcAssist"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "Sections.nsh"
!include "LogicLib.nsh"
!define MUI_ICON "${APP_ICON}"
!define MUI_UNICON "${APP_ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!define MUI_FINISHPAGE_RUN_TEXT "$(RunNow)"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_UNPAGE_FINISH
; The first language is the one a user of any other language gets.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "TradChinese"

LangString ProductName ${LANG_ENGLISH} "Quorvik Desktop Assistant"
LangString ProductName ${LANG_SIMPCHINESE} "Quorvik电脑助手"
LangString ProductName ${LANG_TRADCHINESE} "Quorvik電腦助手"
LangString SetupName ${LANG_ENGLISH} "Quorvik Desktop Assistant Setup"
LangString SetupName ${LANG_SIMPCHINESE} "Quorvik电脑助手 安装程序"
LangString SetupName ${LANG_TRADCHINESE} "Quorvik電腦助手 安裝程式"
LangString RunNow ${LANG_ENGLISH} "Run Quorvik Desktop Assistant now"
LangString RunNow ${LANG_SIMPCHINESE} "立即运行 Quorvik电脑助手"
LangString RunNow ${LANG_TRADCHINESE} "立即執行 Quorvik電腦助手"
LangString SecProgramName ${LANG_ENGLISH} "Quorvik Desktop Assistant (required)"
LangString SecProgramName ${LANG_SIMPCHINESE} "Quorvik电脑助手（必需）"
LangString SecProgramName ${LANG_TRADCHINESE} "Quorvik電腦助手（必要）"
LangString SecAutostartName ${LANG_ENGLISH} "Start at login"
LangString SecAutostartName ${LANG_SIMPCHINESE} "开机时自动启动"
LangString SecAutostartName ${LANG_TRADCHINESE} "開機時自動啟動"

VIProductVersion "${APP_VERSION}"
!macro VersionKeys LANG
  VIAddVersionKey /LANG=${LANG} "ProductName" "$(ProductName)"
  VIAddVersionKey /LANG=${LANG} "FileDescription" "$(SetupName)"
  VIAddVersionKey /LANG=${LANG} "FileVersion" "${APP_VERSION}"
  VIAddVersionKey /LANG=${LANG} "ProductVersion" "${APP_VERSION}"
  VIAddVersionKey /LANG=${LANG} "CompanyName" "Quorvik"
  VIAddVersionKey /LANG=${LANG} "LegalCopyright" "Quorvik"
!macroend
!insertmacro VersionKeys ${LANG_ENGLISH}
!insertmacro VersionKeys ${LANG_SIMPCHINESE}
!insertmacro VersionKeys ${LANG_TRADCHINESE}

; Chinese of Taiwan, Hong Kong and Macau (and "Traditional" without a region) gets Traditional
; Chinese, any other Chinese Simplified, every other language English. NSIS's own choice would
; give Hong Kong whichever Chinese happens to match its primary language first.
!macro PickLanguage
  System::Call 'kernel32::GetUserDefaultUILanguage() i .r0'
  IntOp $1 $0 & 0x3FF
  IntOp $2 $0 >> 10
  StrCpy $LANGUAGE ${LANG_ENGLISH}
  ${If} $1 = 0x04
    StrCpy $LANGUAGE ${LANG_SIMPCHINESE}
    ${If} $2 = 0x01
    ${OrIf} $2 = 0x03
    ${OrIf} $2 = 0x05
    ${OrIf} $2 = 0x1F
      StrCpy $LANGUAGE ${LANG_TRADCHINESE}
    ${EndIf}
  ${EndIf}
!macroend

; The folders the installer owns inside the program folder; the uninstaller removes these and the
; top-level files it wrote, then the program folder only if nothing else is left in it.
!macro OwnedFolders CMD
  ${CMD} "$INSTDIR\Resources"
  ${CMD} "$INSTDIR\platforms"
  ${CMD} "$INSTDIR\imageformats"
  ${CMD} "$INSTDIR\styles"
  ${CMD} "$INSTDIR\tls"
  ${CMD} "$INSTDIR\translations"
  ${CMD} "$INSTDIR\tessdata"
!macroend
!define RemoveFolder "RMDir /r"

Section "$(SecProgramName)" SecProgram
  SectionIn RO
  ; A running copy holds its files open; ask it to stop first.
  nsExec::Exec 'taskkill /IM "${EXE}" /F'
  SetOutPath "$INSTDIR"
  File /r "${APP_DIR}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The entry is named in the installer's language; one made earlier in another language goes.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "StartMenuShortcut"
  ${If} $0 != ""
    Delete "$0"
  ${EndIf}
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  CreateShortCut "$SMPROGRAMS\$(ProductName).lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "StartMenuShortcut" "$SMPROGRAMS\$(ProductName).lnk"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "$(ProductName)"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${APP_VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Quorvik"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\${EXE}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section /o "$(SecAutostartName)" SecAutostart
  WriteRegStr HKCU "${RUN_KEY}" "QuorvikPcAssist" '"$INSTDIR\${EXE}"'
SectionEnd

Function .onInit
  !insertmacro PickLanguage
  ; /AUTOSTART ticks the autostart box, for unattended installs.
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AUTOSTART" $R1
  ; Not "IfErrors +2": that skipped into the middle of the macro and ticked the box every time.
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecAutostart}
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro PickLanguage
FunctionEnd

Section "Uninstall"
  nsExec::Exec 'taskkill /IM "${EXE}" /F'
  ; The stopped copy's single-instance lock (one per session).
  Delete "$LOCALAPPDATA\QuorvikPcAssist\*.lock"
  RMDir "$LOCALAPPDATA\QuorvikPcAssist"
  DeleteRegValue HKCU "${RUN_KEY}" "QuorvikPcAssist"
  DeleteRegValue HKCU "${APPROVED_KEY}" "QuorvikPcAssist"
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "StartMenuShortcut"
  ${If} $0 != ""
    Delete "$0"
  ${EndIf}
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  !insertmacro OwnedFolders "${RemoveFolder}"
  !include "${FILE_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  ; Not /r: a folder the user also keeps other files in stays. The data folder is elsewhere
  ; (%APPDATA%\QuorvikPcAssist) and is left alone.
  RMDir "$INSTDIR"
SectionEnd
