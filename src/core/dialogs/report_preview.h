#pragma once
// The adjustments every report makes to its preview window before it shows: the preview
// is a QPrintPreviewDialog named "QRStandardPreview". It is maximised, shown in page
// width, its buttons get Portuguese hints and an exit button "&Fechar" is added. The save,
// load, find and copy buttons, when the report engine adds them (actions named
// "saveReportAction", "loadReportAction", "findAction" and "copyAction"), are hidden.

class QPrintPreviewDialog;

// The name the report engine gives its preview window.
inline constexpr const char *kNomePreviewRelatorio = "QRStandardPreview";

// Adjusts the application's preview window, when one exists (does nothing otherwise).
void fgAjustaPreviewRelatorio();
// Adjusts the given preview window; a second call changes nothing more.
void fgAjustaPreviewRelatorio(QPrintPreviewDialog *preview);
