/*
 * Keeps a styled text as ordered runs and restyles a range in three steps: it splits the runs at
 * the range's ends, changes the pieces inside, then merges equal neighbours.
 */
#include "printing.h"

#include <algorithm>

namespace kit {

StyledText::StyledText(QString text) : text_(std::move(text))
{
    // An empty text has no runs, so styleAt gives the plain style and every change returns early.
    if (!text_.isEmpty())
        runs_.push_back({0, int(text_.size()), {}});
}

CharStyle StyledText::styleAt(int position) const
{
    for (const Run &run : runs_)
        if (position >= run.start && position < run.start + run.length)
            return run.style;
    return {};
}

template <class Change>
void StyledText::change(int start, int length, Change change)
{
    // For a text of 10 characters, start 8 with length 5 gives from 8 and to 10. A negative length
    // makes to equal from, so nothing changes.
    const int from = std::clamp(start, 0, int(text_.size()));
    const int to = std::clamp(start + std::max(length, 0), from, int(text_.size()));
    if (from == to)
        return;
    // Split the runs at both ends of the range, then change those inside.
    std::vector<Run> out;
    out.reserve(runs_.size() + 2);
    for (const Run &run : runs_) {
        const int end = run.start + run.length;
        // For a run 0–10 and a range 3–6, the cuts are 0, 3, 6 and 10, which give pieces 0–3, 3–6
        // and 6–10. A run outside the range collapses to one piece.
        int cuts[] = {run.start, std::clamp(from, run.start, end), std::clamp(to, run.start, end), end};
        for (int i = 0; i < 3; ++i) {
            if (cuts[i + 1] <= cuts[i])
                continue;
            Run piece{cuts[i], cuts[i + 1] - cuts[i], run.style};
            if (piece.start >= from && piece.start < to)
                change(piece.style);
            out.push_back(piece);
        }
    }
    runs_ = std::move(out);
    merge();
}

void StyledText::merge()
{
    std::vector<Run> out;
    for (const Run &run : runs_) {
        // Only adjacent runs are joined, which keeps neighbouring runs different in style.
        if (!out.empty() && out.back().style == run.style)
            out.back().length += run.length;
        else
            out.push_back(run);
    }
    runs_ = std::move(out);
}

void StyledText::setBold(int start, int length, bool on)
{
    change(start, length, [on](CharStyle &s) { s.bold = on; });
}

void StyledText::setColor(int start, int length, Rgb color)
{
    change(start, length, [color](CharStyle &s) { s.color = color; });
}

} // namespace kit
