#pragma once
// Rich text (RTF) in and out of a QTextDocument: the subset that the report editor writes and that
// word processors use for plain formatted text.
//
// Written: \rtf1\ansi\ansicpg1254\deff0, a font table and a colour table, then per paragraph \pard
// with the alignment (\ql \qr \qc \qj) and the indents (\li \ri \fi, twips), and per run \plain with
// \f, \fs (half points), \b, \i, \ul and \cf; tabs as \tab, line breaks as \line, page breaks (form
// feeds) as \page, characters of code page 1254 as \'xx, others as \uN followed by "?".
//
// Read: the same words, plus \b0 \i0 \ul0 \ulnone, \line, \uN with its fallback (\ucN), \'xx in code
// page 1254, and a few named characters (\emdash, \lquote ...). Unknown words are skipped; groups that
// begin with \* and the destinations that hold no text of the document (style sheet, information,
// pictures, headers, footers ...) are skipped whole. A text that does not begin with "{\rtf" or whose
// braces do not balance is refused and the document is not touched.
//
// Indents are held in the document in pixels; the codec converts them with a given pixels-per-twip
// factor and keeps the exact twips in the block format (kIndentTwips properties) so that they survive
// a round trip unchanged.
#include <QByteArray>
#include <QTextFormat>

class QTextDocument;

namespace richtext {

// Block-format properties with the indents in twips, as set from RTF or from the margin dialog.
inline constexpr int kLeftIndentTwips = QTextFormat::UserProperty + 1;
inline constexpr int kRightIndentTwips = QTextFormat::UserProperty + 2;
inline constexpr int kFirstIndentTwips = QTextFormat::UserProperty + 3;

// Screen pixels per twip at 96 pixels per inch.
inline constexpr double kScreenPixelsPerTwip = 96.0 / 1440.0;

// Replaces the document's content with the RTF text; false (document unchanged) when it is refused.
bool readRtf(const QByteArray& rtf, QTextDocument* document, double pixelsPerTwip = kScreenPixelsPerTwip);

// The document as RTF.
QByteArray writeRtf(const QTextDocument* document, double pixelsPerTwip = kScreenPixelsPerTwip);

}  // namespace richtext
