/*
 * Paints a result as one line: a mark drawn with lines, then bold words in the same colour.
 * DrawResultLine takes the words from ResultLookOf and hands over to DrawMarkedLine, which clears
 * the background, calls DrawMark and fits the text into the space that remains. The device context
 * belongs to the caller, so each pen or font selected into it is swapped back out before it is
 * deleted.
 */
#include "result_line.h"

namespace {

void DrawMark(HDC dc, Mark mark, const RECT &box, COLORREF colour)
{
    const int size = box.bottom - box.top;
    const LOGBRUSH brush = {BS_SOLID, colour, 0};
    // A geometric pen is needed for a wide line with round ends. Its width follows the mark's size
    // but stays at least 2: a 28 pixel square gives 4, a 10 pixel one gives 2.
    const HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                                  static_cast<DWORD>(size / 7 > 2 ? size / 7 : 2), &brush, 0, nullptr);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    // Points on a grid of tenths of the mark's square.
    auto at = [&](int x, int y) { return POINT{box.left + size * x / 10, box.top + size * y / 10}; };
    if (mark == Mark::Tick) {
        const POINT tick[] = {at(2, 5), at(4, 7), at(8, 2)};
        Polyline(dc, tick, 3);
    } else if (mark == Mark::Cross) {
        const POINT down[] = {at(2, 2), at(8, 8)}, up[] = {at(8, 2), at(2, 8)};
        Polyline(dc, down, 2);
        Polyline(dc, up, 2);
    } else if (mark == Mark::Exclamation) {
        // The dot is a line of no length, so its shape comes from the pen's round ends.
        const POINT stroke[] = {at(5, 1), at(5, 6)}, dot[] = {at(5, 8), at(5, 8)};
        Polyline(dc, stroke, 2);
        Polyline(dc, dot, 2);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

} // namespace

COLORREF ToneColour(Tone tone)
{
    switch (tone) {
    case Tone::Verified: return RGB(0, 138, 62);
    case Tone::Mismatch: return RGB(196, 28, 36);
    case Tone::Unreadable: return RGB(168, 98, 0);
    case Tone::Grey: return GetSysColor(COLOR_GRAYTEXT);
    case Tone::Plain: break;
    }
    return GetSysColor(COLOR_WINDOWTEXT);
}

void DrawResultLine(const DRAWITEMSTRUCT *item, HFONT dialogFont, const FileState *result)
{
    if (result == nullptr)
        FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
    else
        DrawMarkedLine(item, dialogFont, *result, ResultLookOf(*result).word);
}

void DrawMarkedLine(const DRAWITEMSTRUCT *item, HFONT dialogFont, FileState state, const wchar_t *words)
{
    const RECT &rect = item->rcItem;
    FillRect(item->hDC, &rect, GetSysColorBrush(COLOR_BTNFACE));
    const ResultLook &look = ResultLookOf(state);
    const COLORREF colour = ToneColour(look.tone);
    const int height = rect.bottom - rect.top;
    RECT text = rect;
    if (look.mark != Mark::None) {
        const RECT markBox = {rect.left, rect.top, rect.left + height, rect.bottom};
        DrawMark(item->hDC, look.mark, markBox, colour);
        text.left += height + height / 3;
    }

    // The dialog's own font, bold and larger, so that it follows the DPI.
    LOGFONTW font;
    GetObjectW(dialogFont, sizeof font, &font);
    font.lfHeight = -height * 2 / 3;
    font.lfWidth = 0;
    font.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&font);
    HGDIOBJ oldFont = SelectObject(item->hDC, bold);
    // Words longer than the line are drawn smaller, not cut off.
    RECT needed = text;
    // This call only measures, using the font selected just above.
    DrawTextW(item->hDC, words, -1, &needed, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    const LONG room = text.right - text.left, width = needed.right - needed.left;
    if (width > room && room > 0) {
        // Scaled by room over width: -20 with 200 of room for 250 of words becomes -16.
        font.lfHeight = static_cast<LONG>(static_cast<long long>(font.lfHeight) * room / width);
        SelectObject(item->hDC, oldFont);
        DeleteObject(bold);
        bold = CreateFontIndirectW(&font);
        oldFont = SelectObject(item->hDC, bold);
    }
    SetTextColor(item->hDC, colour);
    SetBkMode(item->hDC, TRANSPARENT);
    DrawTextW(item->hDC, words, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    SelectObject(item->hDC, oldFont);
    DeleteObject(bold);
}
