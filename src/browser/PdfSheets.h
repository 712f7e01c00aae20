#pragma once

class QByteArray;
class QPrinter;

namespace kavlora {

/// Prints `pdf` on `printer`, each page of the document on a sheet of its
/// own, drawn over the whole sheet: the document's pages are the printer's
/// paper, their margins included. False when the document cannot be read or
/// the printer takes nothing.
bool PrintPdfSheets(const QByteArray& pdf, QPrinter& printer);

}  // namespace kavlora
