; The KESTRA setup program: installs the portable folder's files under
; Program Files, a Start-menu entry with the program's icon, and an
; uninstaller that Windows lists under its installed programs. The
; uninstaller removes exactly the files it installed: the user's Setting
; folder (%LOCALAPPDATA%\KESTRA) and anything the program wrote beside
; itself stay. Installed over an installed copy, it keeps the INI files of
; the program's Setting folder (files.nsh installs them without
; overwriting).
;
; makensis -DVERSION=1.5 -DFILES=files.nsh -DUNINSTALL_FILES=uninstall.nsh
;          -DICON=kestra.ico -DOUTFILE=KESTRA-1.5-setup.exe kestra.nsi

; A 64-bit setup program for a 64-bit program: it also runs where Windows
; (or Wine) has no 32-bit part.
Target amd64-unicode
!include "MUI2.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"

!define PRODUCT "KESTRA"
!define PUBLISHER "NORVALE"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KESTRA"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; "Run KESTRA" starts it as the signed-in user, not with the setup
; program's elevation: an elevated first run could write its settings beside
; the program while every later run keeps them in %LOCALAPPDATA%\KESTRA.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsTheUser

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "KESTRA needs 64-bit Windows."
        Abort
    ${EndIf}
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function RunAsTheUser
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\kestra.exe"'
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "KESTRA"
    !include "${FILES}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\KESTRA.lnk" "$INSTDIR\kestra.exe" "" "$INSTDIR\kestra.exe" 0
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kestra.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    ; The size Windows lists beside the program, in KiB.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    !include "${UNINSTALL_FILES}"
    Delete "$SMPROGRAMS\KESTRA.lnk"
    Delete "$INSTDIR\uninstall.exe"
    ; Only empty folders go: a log or settings file the program wrote
    ; beside itself keeps its folder.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
