/*
 * Keeps the client's texts in one macro table that is expanded several times, so that a text's
 * name, its built-in wording and its translation key cannot drift apart. The expansion here
 * declares the string records; those in the source file define them and collect their addresses in
 * the same order. ChangeClientResStrings walks that address list and writes each looked-up
 * translation into its record, and LoadResString then gives the new wording to its callers, such
 * as the start-up messages. A text that was read before the call is not refreshed by it, so
 * redirect the texts before showing them.
 */
#pragma once
// The update client's texts: built-in German strings, each redirected at run time to the
// translation of "TResUpdate." + its name. The windows read a string when they show it, so a
// redirected string shows its translation from then on.

#include <array>
#include <functional>
#include <string>

#include "persist/xResStringUtils.h"

namespace korvant {

// The texts in the order they are patched: name, built-in German text.
#define KORVANT_CLIENT_TEXTS(X) \
  X(Act_Show, "Öffnen") \
  X(Act_Exit, "Beenden") \
  X(Caption_Continue, "Fortsetzen") \
  X(Caption_CheckForUpdates, "Nach Updates suchen") \
  X(Caption_CheckForUpdatesAgain, "Erneut nach Updates suchen") \
  X(Caption_UpdatesAvailable, "Updates sind verfügbar") \
  X(Caption_Start, "Suchen Sie nach Updates um Ihre Software auf den neuesten Stand zu bringen.") \
  X(Caption_NoUpdate, "Keine Updates verfügbar") \
  X(Caption_UpToDate, "Ihre Software ist bereits aktuell. Ein Update ist zurzeit nicht nötig.") \
  X(Caption_Options, "Optionen") \
  X(Caption_LastUpdateCheck, "Updates wurden zuletzt gesucht") \
  X(Caption_LastUpdateInstalled, "Updates wurden installiert") \
  X(Caption_Never, "Nie") \
  X(Caption_Today, "Heute") \
  X(Caption_Yesterday, "Gestern") \
  X(Caption_DaysAgo, "vor %d Tagen") \
  X(Caption_AutoUpdateEnabled, "Automatische Updates sind aktiviert.") \
  X(Caption_AutoUpdateDisabled, "Automatische Updates sind deaktiviert.") \
  X(Caption_Error, "Fehler") \
  X(Error_Intro, "Es ist ein Fehler aufgetreten.") \
  X(Error_Critical, "Solange der Fehler besteht können keine Updates durchgeführt werden.") \
  X(Error_Details, "Fehlerdetails:") \
  X(Error_ServiceUnavailable, "Der Updatedienst ist nicht verfügbar.") \
  X(Error_BITSUnavailabe, "Der intelligente Hintergrundübertragungsdienst (BITS) ist nicht verfügbar.") \
  X(Error_BITSVersion, "Sie benötigen eine neuere Version des intelligenten Hintergrundübertragungsdienstes (BITS).") \
  X(Error_NoInternetConnection, "Es konnte keine Internetverbindung hergestellt werden. Prüfen Sie gegebenenfalls die Proxy-Einstellungen.") \
  X(Error_ProxyAuthRequired, "Der gewählte Proxy-Server erfordert eine Authentifizierung.") \
  X(Error_FileCheck, "Beim Versionsvergleich ist ein Fehler aufgetreten.") \
  X(Error_Download, "Beim Download ist ein Fehler aufgetreten.") \
  X(Error_Install, "Bei der Installation ist ein Fehler aufgetreten.") \
  X(Error_SupportRequest, "Klicken Sie hier, um Unterstützung bei der Problemlösung zu erhalten.") \
  X(Error_ShowLogs, "Klicken Sie hier, um das Fehlerprotokoll zu öffnen.") \
  X(TrayHead_UpdateAvailable, "Updates verfügbar") \
  X(TrayHint_Error, "Es ist ein Fehler aufgetreten.") \
  X(TrayHint_ClickForMore, "Klicken Sie hier für weitere Informationen.") \
  X(FileCheck_InProgress, "Updates werden gesucht") \
  X(FileCheck_Phase1, "Verbindung mit dem Update-Server herstellen...") \
  X(FileCheck_Phase2, "Lokale Dateien überprüfen...") \
  X(FileCheck_Progress, "%d von %d Dateien überprüft") \
  X(Download_DoIt, "Updates herunterladen") \
  X(Download_CanDownload, "Neue Updates können jetzt heruntergeladen werden.") \
  X(Download_InProgress, "Updates werden heruntergeladen") \
  X(Download_Progress, "%d von %d Dateien heruntergeladen") \
  X(Download_Done, "Updates erfolgreich heruntergeladen") \
  X(Install_DoIt, "Updates installieren") \
  X(Install_CanInstall, "Neue Updates können jetzt installiert werden.") \
  X(Install_Confirm, "Möchten Sie die verfügbaren Updates jetzt installieren?") \
  X(Install_ClosePrograms2, "Bitte schließen Sie die folgenden Programme und klicken Sie anschließend auf Fortsetzen um die Installation zu beginnen.") \
  X(Install_InProgress, "Updates werden installiert") \
  X(Install_Phase1, "Dateien kopieren...") \
  X(Install_Phase2, "Registrierung durchführen...") \
  X(Install_Done, "Updates erfolgreich installiert") \
  X(Install_DoneLong, "Alle Updates wurden erfolgreich installiert. Ihre Software ist jetzt auf dem neuesten Stand.") \
  X(Install_Progress, "%d von %d Dateien kopiert") \
  X(Caption_Settings, "Allgemein") \
  X(Caption_ProxySettings, "Proxy") \
  X(Caption_AllowCheckForUpdates, "Updates suchen") \
  X(Caption_IntervalCheckForUpdates, "Häufigkeit") \
  X(Caption_AllowDownload, "Updates herunterladen") \
  X(Caption_TrayVisible, "Benachrichtigungssymbol anzeigen") \
  X(Caption_AllowCheckForUpdates_OnRequest, "Manuell") \
  X(Caption_AllowCheckForUpdates_AutoOnSystemStart, "Automatisch beim Systemstart") \
  X(Caption_AllowCheckForUpdates_AutoOnProgramStart, "Automatisch beim Programmstart") \
  X(Caption_IntervalCheckForUpdates_Always, "Bei jedem Start") \
  X(Caption_IntervalCheckForUpdates_Daily, "Täglich") \
  X(Caption_IntervalCheckForUpdates_Weekly, "Wöchentlich") \
  X(Caption_IntervalCheckForUpdates_Monthly, "Monatlich") \
  X(Caption_AllowDownload_OnRequest, "Manuell") \
  X(Caption_AllowDownload_AutoAlways, "Automatisch") \
  X(Caption_TrayVisible_Always, "Immer") \
  X(Caption_TrayVisible_OnActivity, "Wenn ein Update durchgeführt wird") \
  X(Caption_TrayVisible_OnUserInteractionRequired, "Wenn Benutzerinteraktion nötig") \
  X(Caption_TrayVisible_OnError, "Im Fehlerfall") \
  X(Caption_TrayVisible_Never, "Niemals") \
  X(Caption_ProxyManual, "Manuelle Proxy-Konfiguration verwenden") \
  X(Caption_ProxyAddress, "Adresse") \
  X(Caption_ProxyPort, "Port") \
  X(Caption_UseProxyAuth, "Proxy-Authentifizierung verwenden") \
  X(Caption_ProxyUsername, "Benutzername") \
  X(Caption_ProxyPassword, "Passwort") \
  X(Caption_Channel, "Quelle") \
  X(ChannelSwitchConfirm, "Möchten Sie \"%s\" als Quelle für Updates festlegen? Es wird anschließend ein Update auf diese Version durchgeführt.") \
  X(ChannelSwitchObsolete, "Die gewählte Quelle für Updates \"%s\" ist nicht mehr verfügbar. \"%s\" wurde als neue Quelle festgelegt. Es wird nun ein Update auf diese Version durchgeführt.") \
  X(Dialog_Yes, "&Ja") \
  X(Dialog_No, "&Nein") \
  X(Dialog_OK, "OK") \
  X(Dialog_Cancel, "Abbrechen") \
  X(Info_LogFolder, "Es wurde kein Programm gefunden, das den Ordner öffnet. Das Fehlerprotokoll befindet sich in: %s") \
  X(Start_NoDisplay, "keine Anzeige: DISPLAY ist nicht gesetzt, daher kann das Fenster des Update-Clients nicht angezeigt werden. Starten Sie KORVANT.Update aus der Desktop-Sitzung.") \
  X(Start_NoXAuthority, "XAUTHORITY ist nicht gesetzt") \
  X(Start_RootXRefused, "als root gestartet, die X-Anzeige %s verweigert die Verbindung (%s): root fehlt die X-Berechtigung des Desktop-Benutzers, daher kann das Fenster nicht angezeigt werden. Starten Sie KORVANT.Update als Desktop-Benutzer.") \
  X(Start_XRefused, "die X-Anzeige %s verweigert die Verbindung (%s), daher kann das Fenster des Update-Clients nicht angezeigt werden.") \
  X(Start_RootNoUser, "als root gestartet, und es gibt keinen Benutzer für einen Neustart (SUDO_UID oder PKEXEC_UID nennt keinen, oder der Neustart ist fehlgeschlagen): der Update-Client läuft nicht als root. Starten Sie KORVANT.Update als Desktop-Benutzer.") \
  X(Start_FolderRefused, "der Ordner %s ist kein Ordner dieses Benutzers, den nur dieser Benutzer öffnen darf; der Update-Client startet nicht. Entfernen Sie ihn, oder setzen Sie XDG_RUNTIME_DIR auf den Laufzeitordner des Benutzers.") \
  X(Start_RunningShows, "der Update-Client läuft bereits; er zeigt sein Fenster, und dieser Start endet.") \
  X(Start_RunningTakesOver, "der Update-Client läuft bereits; dieser Start hat ihm seine Optionen übergeben und endet.") \
  X(Start_RunningUnreachable, "der Update-Client läuft bereits (er hält %s), ist aber unter %s nicht erreichbar; dieser Start endet. Beenden Sie das laufende KORVANT.Update, oder starten Sie es gleich noch einmal.")

namespace TResUpdate {
// The table passes two arguments to the macro it is given, so this one has to accept the text
// although it uses only the name. The extern matters: without it every source file that includes
// this header would define the records itself, and linking would fail on duplicate definitions.
// Act_Show, for example, is only declared here and is defined once by the matching expansion in
// the source file.
#define KORVANT_CLIENT_TEXT_DECLARE(name, text) extern TResStringRec name;
// A new text needs one more X row in the table, which this expansion and the two in the source
// file pick up, and a cCount raised by one. Renaming a row also changes its translation key, so an
// entry under the old key no longer reaches the text. Placeholders are filled in order: in
// Start_RunningUnreachable the first %s receives the lock path and the second the socket path, and
// a translation has to keep that order.
KORVANT_CLIENT_TEXTS(KORVANT_CLIENT_TEXT_DECLARE)
#undef KORVANT_CLIENT_TEXT_DECLARE

inline constexpr const char* cPrefix = "TResUpdate.";
// Must equal the number of rows in the table, 97 from Act_Show to Start_RunningUnreachable,
// because it sizes the array that All() fills. With 98 rows and 97 here, the array has too many
// initialisers and the build stops. With 96 rows it still compiles, but the last pointer is null,
// and ChangeClientResStrings would call Name() through it. The compiler therefore reports a
// forgotten count after adding a row, but not after removing one.
inline constexpr std::size_t cCount = 97;
// Every text, in patching order.
const std::array<TResStringRec*, cCount>& All();
}  // namespace TResUpdate

// Redirects each text to GetResText("TResUpdate." + name, its current text), in order: a key
// missing in the language keeps the text it has, and an empty translation writes nothing.
// aLookup(name, fallback) is the process-wide translation (GetResText) unless given.
using TResLookup = std::function<std::string(const std::string& aName, const std::string& aFallback)>;
// Each text's full key and current wording go to the lookup, at first "TResUpdate.Act_Show" with
// "Öffnen", and the result goes to ChangeResString. Since the fallback is the current wording and
// not the built-in one, a second call for a language that lacks a key leaves the previous
// language's text in place, not the German one. An empty aLookup selects GetResText. Nothing is
// caught here: if a lookup throws, the texts before it stay redirected and the later ones stay as
// they were.
void ChangeClientResStrings(const TResLookup& aLookup = {});

}  // namespace korvant
