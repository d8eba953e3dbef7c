#pragma once
// The texts of the toolkit's own widgets (ribbon menus and window buttons, the PDF viewer, the
// print and page-setup dialogs, date and grid filters) in English and German: one X(field,
// English, German) per text, in the table's order. The field is "irs" and the identifier of the
// text it replaces.

// clang-format off
#define KORVANT_DX_TEXTS(X) \
  X(irssdxReverseOnEvenPages, "Reverse on even pages", "Auf geraden Seiten spiegeln") \
  X(irssdxHeader, "Header", "Kopfzeile") \
  X(irssdxBtnHeaderBackground, "Back&ground...", "&Hintergrund...") \
  X(irssdxFooter, "Footer", "Fußzeile") \
  X(irssdxBtnFooterFont, "Fo&nt...", "Schrift&art...") \
  X(irssdxBtnFooterBackground, "Back&ground...", "&Hintergrund...") \
  X(irssdxVertAlignment, "Vertical alignment", "Vertikale Ausrichtung") \
  X(irssdxPredefinedFunctions, "Predefined functions", "Vordefinierte Funktionen") \
  X(irssdxBtnMoreColors, "&More colours...", "&Weitere Farben...") \
  X(irssdxBtnFillEffects, "&Fill effects...", "&Fülleffekte...") \
  X(irssdxBtnNoFill, "&No fill", "&Keine Füllung") \
  X(irssdxPageSetupCaption, "Page setup", "Seite einrichten") \
  X(irssdxMargins, "Margins", "Ränder") \
  X(irssdxHeaderFooter, "Header/Footer", "Kopf-/Fußzeile") \
  X(irssdxScaling, "Scaling", "Skalierung") \
  X(irssdxPaper, "Paper", "Papier") \
  X(irssdxPaperWidth, "Width", "Breite") \
  X(irssdxPaperHeight, "Height", "Höhe") \
  X(irssdxPaperSource, "Paper source", "Papierzufuhr") \
  X(irssdxOrientation, "Orientation", "Ausrichtung") \
  X(irssdxPrintOrder, "Print order", "Druckreihenfolge") \
  X(irssdxDownThenOver, "&Down, then over", "&Nach unten, dann nach rechts") \
  X(irssdxOverThenDown, "&Over, then down", "Nach &rechts, dann nach unten") \
  X(irssdxShading, "Shading", "Schattierung") \
  X(irssdxPrintUsingGrayShading, "Print using &grey shading", "Mit &Graustufen drucken") \
  X(irssdxTop, "&Top:", "&Oben:") \
  X(irssdxLeft, "&Left:", "&Links:") \
  X(irssdxRight, "Ri&ght:", "&Rechts:") \
  X(irssdxBottom, "&Bottom:", "&Unten:") \
  X(irssdxHeader2, "H&eader:", "&Kopfzeile:") \
  X(irssdxFooter2, "F&ooter:", "&Fußzeile:") \
  X(irssdxBtnFix, "&Fix", "&Korrigieren") \
  X(irssdxBtnRestoreOriginal, "Restore &original", "&Original wiederherstellen") \
  X(irsdxSBAR_ADDTOQAT, "&Add to Quick Access Toolbar", "Zu Symbolleiste für den Schnellzugriff &hinzufügen") \
  X(irsdxSBAR_CUSTOMIZEQAT, "Customise Quick Access Toolbar", "Symbolleiste für den Schnellzugriff anpassen") \
  X(irsdxSBAR_MINIMIZERIBBON, "Mi&nimise the Ribbon", "Menüband mi&nimieren") \
  X(irsdxSBAR_REMOVEFROMQAT, "&Remove from Quick Access Toolbar", "Aus Symbolleiste für den Schnellzugriff &entfernen") \
  X(irsdxSBAR_RIBBON_MINIMIZERIBBON, "Collapse the Ribbon", "Menüband minimieren") \
  X(irsdxSBAR_RIBBON_RESTORERIBBON, "Expand the Ribbon", "Menüband erweitern") \
  X(irsdxSBAR_RIBBON_PINRIBBON, "Pin the Ribbon", "Menüband anheften") \
  X(irsdxSBAR_SHOWABOVERIBBON, "&Show Quick Access Toolbar above the Ribbon", "Symbolleiste für den Schnellzugriff &über dem Menüband anzeigen") \
  X(irsdxSBAR_SHOWBELOWRIBBON, "&Show Quick Access Toolbar below the Ribbon", "Symbolleiste für den Schnellzugriff &unter dem Menüband anzeigen") \
  X(irsdxSBAR_RIBBONFORM_MAXIMIZE, "Maximise", "Maximieren") \
  X(irsdxSBAR_RIBBONFORM_MINIMIZE, "Minimise", "Minimieren") \
  X(irsdxSBAR_RIBBONFORM_RESTOREDOWN, "Restore down", "Verkleinern") \
  X(irsdxSBAR_RIBBONFORM_RESTOREUP, "Restore up", "Wiederherstellen") \
  X(irsdxSBAR_RIBBONFORM_CLOSE, "Close", "Schließen") \
  X(irssdxPDFViewerActionGoToNextPageHint, "Next page", "Nächste Seite") \
  X(irssdxPDFViewerActionGoToFirstPageHint, "First page", "Erste Seite") \
  X(irssdxPDFViewerActionGoToLastPageHint, "Last page", "Letzte Seite") \
  X(irssdxPDFViewerActionGoToPrevPageHint, "Previous page", "Vorherige Seite") \
  X(irssdxPDFViewerActionSelectToolCaption, "&Select tool", "&Auswahlwerkzeug") \
  X(irssdxPDFViewerActionHandToolCaption, "&Hand tool", "&Handwerkzeug") \
  X(irssdxPDFViewerActionPrintCaption, "&Print", "Dr&ucken") \
  X(irssdxPDFViewerActionZoomInCaption, "Zoom &in", "Ver&größern") \
  X(irssdxPDFViewerActionZoomOutCaption, "Zoom &out", "Ver&kleinern") \
  X(irssdxPDFViewerActionZoomActualSizeCaption, "&Actual size", "&Originalgröße") \
  X(irssdxPDFViewerActionZoomToPageLevelCaption, "&Zoom to page level", "&Ganze Seite") \
  X(irssdxPDFViewerActionZoomFitWidthCaption, "&Fit width", "&Seitenbreite") \
  X(irssdxPDFViewerActionGoToPrevViewCaption, "&Previous view", "&Vorherige Ansicht") \
  X(irssdxPDFViewerActionGoToNextViewCaption, "&Next view", "&Nächste Ansicht") \
  X(irssdxPDFViewerActionRotateClockwiseCaption, "Rotate &clockwise", "Im &Uhrzeigersinn drehen") \
  X(irssdxPDFViewerActionRotateCounterclockwiseCaption, "Rotate c&ounterclockwise", "&Gegen den Uhrzeigersinn drehen") \
  X(irssdxPDFViewerPopupMenuPrint, "&Print...", "&Drucken...") \
  X(irssdxPDFViewerActionSelectAllCaption, "Select &all", "&Alles auswählen") \
  X(irssdxPDFViewerPopupMenuDocumentProperties, "&Document properties", "&Dokumenteigenschaften") \
  X(irssdxPreviewNoPages, "There are no pages to display", "Es gibt keine Seiten zum Anzeigen") \
  X(irssdxPrintDialogCaption, "Print", "Drucken") \
  X(irssdxPrintDialogPrinter, " Printer ", " Drucker ") \
  X(irssdxPrintDialogName, "&Name:", "&Name:") \
  X(irssdxPrintDialogStatus, "Status:", "Status:") \
  X(irssdxPrintDialogType, "Type:", "Typ:") \
  X(irssdxPrintDialogWhere, "Where:", "Ort:") \
  X(irssdxPrintDialogComment, "Comment:", "Kommentar:") \
  X(irssdxPDFViewerPrintAsImage, "Print as &image", "Als &Bild drucken") \
  X(irssdxPrintDialogPrintToFile, "Print to &file", "In &Datei drucken") \
  X(irssdxPrintDialogPageRange, " Page range ", " Seitenbereich ") \
  X(irssdxPrintDialogAll, "&All", "&Alle") \
  X(irssdxPrintDialogCurrentPage, "Curr&ent page", "Aktuelle &Seite") \
  X(irssdxPrintDialogSelection, "&Selection", "Aus&wahl") \
  X(irssdxPrintDialogPages, "&Pages:", "Sei&ten:") \
  X(irssdxPrintDialogRangeLegend, "For example: 1,3,5-12", "Zum Beispiel: 1,3,5-12") \
  X(irssdxPrintDialogCopies, " Copies ", " Exemplare ") \
  X(irssdxPrintDialogNumberOfPages, "N&umber of pages:", "&Anzahl der Seiten:") \
  X(irssdxPrintDialogNumberOfCopies, "Number of &copies:", "Anzahl der &Exemplare:") \
  X(irssdxPrintDialogCollateCopies, "C&ollate copies", "&Sortieren") \
  X(irssdxPrintDialogAllPages, "All pages", "Alle Seiten") \
  X(irssdxPrintDialogEvenPages, "Even pages", "Gerade Seiten") \
  X(irssdxPrintDialogOddPages, "Odd pages", "Ungerade Seiten") \
  X(irssdxBtnProperties, "P&roperties...", "&Eigenschaften...") \
  X(irssdxBtnNetwork, "Net&work...", "Netz&werk...") \
  X(irssdxBtnBrowse, "&Browse...", "&Durchsuchen...") \
  X(irssdxBtnPageSetup, "Pa&ge setup...", "Seite ein&richten...") \
  X(irssdxBtnPreview, "Pre&view...", "Vor&schau...") \
  X(irssdxBtnPrint, "&Print...", "&Drucken...") \
  X(irssdxBtnCancel, "Cancel", "Abbrechen") \
  X(irssdxPDFViewerPagePlacementAndScaling, "Page placement and scaling", "Seitenplatzierung und Skalierung") \
  X(irssdxAdjustTo, "&Adjust to:", "&Anpassen auf:") \
  X(irssdxMenuFormatShrinkToPage, "&Shrink to page", "Auf Seite &verkleinern") \
  X(irssdxPercentOfNormalSize, "% normal size", "% der Normalgröße") \
  X(irssdxCenterOnPage, "Centre on page", "Auf der Seite zentrieren") \
  X(irssdxHorizontally, "Hori&zontally", "Hori&zontal") \
  X(irssdxVertically, "&Vertically", "&Vertikal") \
  X(irssdxAutoOrientation, "&Auto", "&Automatisch") \
  X(irssdxPortrait, "P&ortrait", "&Hochformat") \
  X(irssdxLandscape, "&Landscape", "&Querformat") \
  X(irssdxPreview, "Preview", "Vorschau") \
  X(irssdxPage, "Page", "Seite") \
  X(irssdxOf, "Of", "Von") \
  X(irssdxPages, "Pages", "Seiten") \
  X(irssdxPaperSize, "Paper size", "Papierformat") \
  X(irscxSDatePopupToday, "Today", "Heute") \
  X(irscxSDatePopupClear, "Clear", "Löschen") \
  X(irscxSMenuItemCaptionCopy, "&Copy", "&Kopieren") \
  X(irscxSMenuItemCaptionPaste, "&Paste", "&Einfügen") \
  X(irscxSMenuItemCaptionDelete, "&Delete", "&Löschen") \
  X(irscxSMenuItemCaptionLoad, "&Load...", "&Laden...") \
  X(irscxSMenuItemCaptionSave, "Save As\u2026", "Speichern unter\u2026") \
  X(irscxSFilterBoxAllCaption, "(All)", "(Alle)") \
  X(irsscxGridYesterday, "Yesterday", "Gestern") \
  X(irsscxGridToday, "Today", "Heute") \
  X(irsscxGridTomorrow, "Tomorrow", "Morgen") \
  X(irsscxGridLast30Days, "Last 30 days", "Letzten 30 Tage") \
  X(irsscxGridLast14Days, "Last 14 days", "Letzten 14 Tage") \
  X(irsscxGridLast7Days, "Last 7 days", "Letzten 7 Tage") \
  X(irsscxGridNext7Days, "Next 7 days", "Nächsten 7 Tage") \
  X(irsscxGridNext14Days, "Next 14 days", "Nächsten 14 Tage") \
  X(irsscxGridNext30Days, "Next 30 days", "Nächsten 30 Tage") \
  X(irsscxGridLastTwoWeeks, "Last two weeks", "Letzten zwei Wochen") \
  X(irsscxGridLastWeek, "Last week", "Letzte Woche") \
  X(irsscxGridThisWeek, "This week", "Diese Woche") \
  X(irsscxGridNextWeek, "Next week", "Nächste Woche") \
  X(irsscxGridNextTwoWeeks, "Next two weeks", "Nächsten zwei Wochen") \
  X(irsscxGridLastMonth, "Last month", "Letzter Monat") \
  X(irsscxGridThisMonth, "This month", "Dieser Monat") \
  X(irsscxGridNextMonth, "Next month", "Nächster Monat") \
  X(irsscxGridLastYear, "Last year", "Letztes Jahr") \
  X(irsscxGridThisYear, "This year", "Dieses Jahr") \
  X(irsscxGridNextYear, "Next year", "Nächstes Jahr") \
  X(irsscxGridPast, "Past", "Vergangenheit") \
  X(irsscxGridFuture, "Future", "Zukunft")
// clang-format on
