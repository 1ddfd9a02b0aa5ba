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

    // A run of a line's text with no wide gap in it: [left, right] x [top, bottom].
    struct Segment
    {
        int left;
        int top;
        int right;
        int bottom;
    };

    // grey: 8-bit grey.
    explicit TextLayout(const QImage &grey);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The bands of rows with text ink, a gap of fewer than minGap blank rows joining two; bands
    // lower than 2 rows are specks and dropped.
    std::vector<Band> bands(int minGap = 2) const;
    // The text's lines in reading order, each as its segments left to right: a line's runs apart by
    // more than a character's width (a title bar's icon and buttons, a dialog's icon beside its
    // message, a table's columns) are read one by one, and lines beside a taller icon are told apart.
    std::vector<std::vector<Segment>> lines() const;
    // The height of the text's characters (0: none found).
    int textHeight() const { return m_textHeight; }
    // Rows top to bottom as dark text on white, the ink of frames, rules and icons left out.
    QImage dark(int top, int bottom) const;
    // The same for a rectangle.
    QImage dark(const Segment &segment) const;
    // How far the pixel stands from its ground, toward the text's side (0 to 255).
    int ink(int x, int y) const { return m_ink[size_t(y) * m_width + x]; }
    // Whether the pixel was ink of a frame, a rule, an outline or an icon, taken out.
    bool removed(int x, int y) const { return m_removed[size_t(y) * m_width + x] != 0; }

private:
    void findInk(const QImage &grey);
    void removeFramesAndIcons();
    std::vector<Band> bandsIn(int left, int right, int top, int bottom, int minGap) const;
    void cut(const Segment &area, int depth, std::vector<Segment> &out) const;
    bool inked(int x, int y) const;

    int m_width = 0;
    int m_height = 0;
    int m_textHeight = 0;
    std::vector<quint8> m_ink;
    std::vector<quint8> m_removed;
};
