// Reading back what the program wrote: PDF files through poppler-utils (pdftotext, pdfinfo,
// pdftoppm), .xlsx workbooks through python3-openpyxl (Debian's Python, /usr/bin/python3).
// Failures of the tools fail the test with their output.
#pragma once

#include <QSizeF>
#include <QString>
#include <optional>
#include <ostream>
#include <vector>

namespace testsupport {

// The text of a PDF file laid out as on the page (-layout); page 0 is the whole document.
QString pdfText(const QString& pdf, int page = 0);
int pdfPageCount(const QString& pdf);
// The size of the first page in points (A4 landscape: about 842 x 595).
QSizeF pdfPageSize(const QString& pdf);
// One page as a PNG image at the resolution given (pixels per inch).
bool pdfPageToPng(const QString& pdf, int page, const QString& png, int dpi = 90);

// One cell of a workbook: its kind as openpyxl reads it ("n" number, "s" text, "d" date or
// date-time, "b" flag), its value as text (numbers as Python writes them: "12.5", "475";
// dates in ISO form: "2023-10-18T00:00:00") and its number format.
struct XlsxCell {
    QString kind;
    QString value;
    QString format;
    bool operator==(const XlsxCell&) const = default;
};
void PrintTo(const XlsxCell& cell, std::ostream* os); // for test messages
struct XlsxSheet {
    QString name;
    QString frozen; // the first cell below and right of the frozen panes ("A2"), "" for none
    std::vector<std::vector<std::optional<XlsxCell>>> rows; // an empty cell is nullopt
};
// The first sheet of a workbook.
XlsxSheet readXlsx(const QString& path);

} // namespace testsupport
