// Where the text of a picture of the screen is, before any engine reads it: each pixel's ink against
// its own neighbourhood's ground (gradients, title bars, buttons and dark themes alike), with window
// frames, table rules, button outlines and icons taken out, and the bands of rows the lines hold.
// No GUI, no engine.
#pragma once

#include <QImage>

#include <vector>

class TextLayout
{
public:
    // A band of rows [top, bottom] holding one line of text.
    struct Band
    {
        int top;
        int bottom;
        bool operator==(const Band &other) const { return top == other.top && bottom == other.bottom; }
    };

    // grey: 8-bit grey.
    explicit TextLayout(const QImage &grey);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The bands of rows with text ink, a gap of fewer than minGap blank rows joining two; bands
    // lower than 2 rows are specks and dropped.
    std::vector<Band> bands(int minGap = 2) const;
    // Rows top to bottom as dark text on white, the ink of frames, rules and icons left out.
    QImage dark(int top, int bottom) const;
    // How far the pixel stands from its ground, toward the text's side (0 to 255).
    int ink(int x, int y) const { return m_ink[size_t(y) * m_width + x]; }
    // Whether the pixel was ink of a frame, a rule, an outline or an icon, taken out.
    bool removed(int x, int y) const { return m_removed[size_t(y) * m_width + x] != 0; }

private:
    void findInk(const QImage &grey);
    void removeFramesAndIcons();

    int m_width = 0;
    int m_height = 0;
    std::vector<quint8> m_ink;
    std::vector<quint8> m_removed;
};
