; The Windows installer of zepbc: per user (the default, no administrator needed) or per
; machine, an optional PATH entry, and an uninstaller that takes away all it put there.
; Built by scripts/package-windows.sh, which defines VERSION, STAGE (the files to install) and
; OUTFILE. Silent use: installer.exe /S [/CurrentUser | /AllUsers] [/PATH]; the uninstaller
; takes /S.
Unicode true
; A 64-bit installer: zepbc is 64-bit, and so Wine runs it without its 32-bit half.
Target amd64-unicode

!define NAME "zepbc"
!define FULL_NAME "Tamsel BASIC Compiler (zepbc)"
!define PUBLISHER "Tamsel BASIC Compiler developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
; The uninstaller finds the mode the installer used through the key it wrote.
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_MUI
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include LogicLib.nsh
!include x64.nsh

Name "${FULL_NAME} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Where PATH lives for each mode.
!define USER_ENVIRONMENT "Environment"
!define MACHINE_ENVIRONMENT "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"


Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "zepbc needs a 64-bit Windows."
    Abort
  ${EndIf}
  SetRegView 64
  !insertmacro MULTIUSER_INIT
  ; /PATH on the command line selects the PATH entry (it is offered, unselected, otherwise).
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/PATH" $R1
  ${IfNot} ${Errors}
    SectionSetFlags 1 ${SF_SELECTED}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

; The PATH value of the install mode, read into $R0.
!macro ReadPath
  ${If} $MultiUser.InstallMode == "AllUsers"
    ReadRegStr $R0 HKLM "${MACHINE_ENVIRONMENT}" "Path"
  ${Else}
    ReadRegStr $R0 HKCU "${USER_ENVIRONMENT}" "Path"
  ${EndIf}
!macroend
; Writes $R0 as the PATH value; an empty one is removed, as it was before the install.
!macro WritePath
  ${If} $MultiUser.InstallMode == "AllUsers"
  ${AndIf} $R0 == ""
    DeleteRegValue HKLM "${MACHINE_ENVIRONMENT}" "Path"
  ${ElseIf} $MultiUser.InstallMode == "AllUsers"
    WriteRegExpandStr HKLM "${MACHINE_ENVIRONMENT}" "Path" $R0
  ${ElseIf} $R0 == ""
    DeleteRegValue HKCU "${USER_ENVIRONMENT}" "Path"
  ${Else}
    WriteRegExpandStr HKCU "${USER_ENVIRONMENT}" "Path" $R0
  ${EndIf}
  ; Programs started from now on see the new PATH.
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=500
!macroend

Section "zepbc" SectionProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${STAGE}\zepbc.exe"
  File "${STAGE}\README.txt"
  SetOutPath "$INSTDIR\examples"
  File /r "${STAGE}\examples\*.*"
  SetOutPath "$INSTDIR\templates"
  File /r "${STAGE}\templates\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${FULL_NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section /o "Put zepbc on PATH" SectionPath
  !insertmacro ReadPath
  ; Only once, however often it is installed.
  ${WordFind} "$R0" "$INSTDIR" "E+1{" $R1
  ${If} ${Errors}
    ${If} $R0 == ""
      StrCpy $R0 "$INSTDIR"
    ${Else}
      StrCpy $R0 "$R0;$INSTDIR"
    ${EndIf}
    !insertmacro WritePath
  ${EndIf}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "OnPath" 1
SectionEnd

Section "Uninstall"
  ReadRegDWORD $R2 SHCTX "${UNINSTALL_KEY}" "OnPath"
  ${If} $R2 == 1
    !insertmacro ReadPath
    ${WordReplace} "$R0" ";$INSTDIR" "" "+" $R0
    ${WordReplace} "$R0" "$INSTDIR;" "" "+" $R0
    ${WordReplace} "$R0" "$INSTDIR" "" "+" $R0
    !insertmacro WritePath
  ${EndIf}
  Delete "$INSTDIR\zepbc.exe"
  Delete "$INSTDIR\README.txt"
  RMDir /r "$INSTDIR\examples"
  RMDir /r "$INSTDIR\templates"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
