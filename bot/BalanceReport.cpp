/*
 * Turns the match records of one or more configurations into a self-contained HTML page with
 * inline SVG charts, and into a CSV file per configuration. For most charts the records are first
 * reduced to a Series, a value and a sample count per category, which Bars then draws; the
 * level-time chart computes quantiles and draws its boxes on an Svg directly. Configurations keep
 * the order they were added in, which fixes their table column, their colour and their place
 * within a group. Html builds the page in memory, and Write puts it on disk after the CSV files.
 */
#include "bot/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace devour {

namespace {

// Picked by index modulo 4, so a fifth configuration shares the first one's colour.
constexpr const char* kColours[] = {"#3b7dd8", "#e0672c", "#3aa35b", "#9b59b6"};
// The margins leave a plot of 488 x 170. The top 60 hold the title, the legend and the note on
// hollow bars; the bottom 60 hold category names, sample counts and the axis title.
constexpr int kWidth = 560, kHeight = 290, kLeft = 56, kRight = 16, kTop = 60, kBottom = 60;

// Callers place the result between tags. The single quote, which delimits the SVG attributes here,
// passes through unchanged, so the result does not suit an attribute value.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Whole numbers lose their decimals and others keep one: 12 gives "12" and 33.333 gives "33.3".
// The tolerance lets a sum that is off by rounding noise still count as whole.
std::string Number(double v) {
    char text[32];
    if (std::fabs(v - std::round(v)) < 1e-9 && std::fabs(v) < 1e9)
        std::snprintf(text, sizeof text, "%.0f", v);
    else
        std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// A tick value as it is: 0.25 must not read 0.2.
std::string TickNumber(double v) {
    // Tries 0, 1 and 2 decimals and takes the first text that reads back as the same value: for
    // 0.25, "0" and "0.2" fail and "0.25" passes. Three decimals are the fallback.
    char text[32];
    for (int decimals = 0; decimals < 3; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, v);
        if (std::fabs(std::strtod(text, nullptr) - v) < 1e-9) return text;
    }
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

// Takes its own copy because it sorts. `q` must lie in 0 to 1; a position between two samples is
// interpolated. For {10, 20, 40} and q = 0.25 the position is 0.5, which gives 15. With no samples
// the result is 0, so callers carry the sample count separately.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<size_t>(std::floor(at));
    // Keeps the upper neighbour inside the list when the position falls on the last sample.
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

// A nice upper end for an axis, its quarters read easily: 1, 2, 4, 5, 6 or 8 times a power of
// ten at or above `v` (260 s ends at 400, not at 500 with half the plot empty).
double NiceTop(double v) {
    if (v <= 0) return 1;
    // The power of ten at or below `v`. For 850 it is 100; 8 x 100 is too small, so the factor 10
    // gives 1000.
    const double p = std::pow(10.0, std::floor(std::log10(v)));
    for (const double m : {1.0, 2.0, 4.0, 5.0, 6.0, 8.0, 10.0})
        if (m * p >= v) return m * p;
    // By arithmetic the factor 10 already suffices; this catches rounding in the logarithm and the
    // power.
    return 10 * p;
}

// A bar or box standing on fewer samples than kFewSamples is drawn hollow: its share can
// swing by tens of percent from one match to the next. Under kTooFewSamples it is left out
// (its count still shows), so one lucky match neither draws a full bar nor sets the axis.
constexpr int kFewSamples = 20;
constexpr int kTooFewSamples = 5;

// `values` and `samples` run in parallel, indexed by category. The count decides whether a bar is
// solid, hollow or left out, so a value without its count is not drawn.
struct Series {
    std::string name;
    std::vector<double> values;  // one per category
    std::vector<int> samples;    // what each value stands on (matches, losses, demands...)
};

// How a chart says what its values stand on: a count under each category (rates within the
// category), or one total per configuration in the legend (shares of the whole).
enum class Counts { PerCategory, PerSeries };

// Said under the legend of a chart that has hollow or left-out bars.
void FewNote(std::ostringstream& out, const std::string& unit) {
    out << "<text x='" << (kWidth - kRight) << "' y='51' class='f' text-anchor='end'>hollow: "
        << "fewer than " << kFewSamples << ' ' << Escaped(unit) << "; not drawn: fewer than "
        << kTooFewSamples << "</text>";
}

// The fill of a bar or box of `colour` that stands on `n` samples.
std::string Paint(const char* colour, int n, double opacity = 1) {
    std::ostringstream out;
    if (n < kFewSamples)
        out << "fill='none' stroke='" << colour << "' stroke-width='1.5' stroke-dasharray='3 2'";
    else
        out << "fill='" << colour << "' fill-opacity='" << opacity << "'";
    return out.str();
}

// Collects one chart as text. Elements are painted in the order they are added, so Axis comes
// before the bars to keep the grid lines behind them. Axis also sets the scale that Y and YIn use;
// until then the top is 1. Done adds the closing tag, so it is called once, at the end.
class Svg {
  public:
    Svg(const std::string& title, const std::string& yLabel) {
        out_ << "<svg xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='"
             << kHeight << "' viewBox='0 0 " << kWidth << ' ' << kHeight << "'>"
             << "<text x='" << kLeft << "' y='20' class='t'>" << Escaped(title) << "</text>"
             << "<text transform='translate(14," << (kTop + PlotH() / 2) << ") rotate(-90)' "
             << "class='a' text-anchor='middle'>" << Escaped(yLabel) << "</text>";
    }
    static double PlotW() { return kWidth - kLeft - kRight; }
    static double PlotH() { return kHeight - kTop - kBottom; }
    // SVG's y grows downwards, so zero sits at the bottom, 230, and the axis top at 60. With a top
    // of 400, a value of 100 lands at 60 + 170 x 0.75 = 187.5. Values above the top give less than
    // 60.
    double Y(double v) const { return kTop + PlotH() * (1 - v / top_); }
    // As Y, cut at the plot's top.
    double YIn(double v) const { return std::max(Y(v), static_cast<double>(kTop)); }
    void Axis(double top) {
        // The rounded top is what gets divided, so the five grid lines fall on readable quarters:
        // 260 becomes 400, with lines at 0, 100, 200, 300 and 400.
        top_ = NiceTop(top);
        for (int i = 0; i <= 4; ++i) {
            const double v = top_ * i / 4;
            out_ << "<line x1='" << kLeft << "' x2='" << (kWidth - kRight) << "' y1='" << Y(v)
                 << "' y2='" << Y(v) << "' class='g'/><text x='" << (kLeft - 6) << "' y='"
                 << (Y(v) + 4) << "' class='a' text-anchor='end'>" << TickNumber(v) << "</text>";
        }
    }
    // A category's name, and under it how many samples each configuration's value stands on,
    // one line each: side by side they run into the next category's.
    void XLabel(double x, const std::string& text, const std::vector<int>& counts = {}) {
        out_ << "<text x='" << x << "' y='" << (kHeight - kBottom + 16)
             << "' class='a' text-anchor='middle'>" << Escaped(text) << "</text>";
        double y = kHeight - kBottom + 27;
        for (const int n : counts) {
            out_ << "<text x='" << x << "' y='" << y << "' class='n' text-anchor='middle'>n=" << n
                 << "</text>";
            y += 9;
        }
    }
    void XTitle(const std::string& text) {
        out_ << "<text x='" << (kLeft + PlotW() / 2) << "' y='" << (kHeight - 4)
             << "' class='a' text-anchor='middle'>" << Escaped(text) << "</text>";
    }
    // Under the title, so long names never run into it.
    void Legend(const std::vector<std::string>& names) {
        double x = kLeft;
        for (size_t i = 0; i < names.size(); ++i) {
            out_ << "<rect x='" << x << "' y='27' width='10' height='10' fill='" << kColours[i % 4]
                 << "'/><text x='" << (x + 14) << "' y='36' class='a'>" << Escaped(names[i])
                 << "</text>";
            // The text's width is estimated at 6.5 pixels per byte of the name, since nothing here
            // can measure it. A ten-letter name moves the next entry by 14 + 65 + 18 = 97.
            x += 14 + 6.5 * static_cast<double>(names[i].size()) + 18;
        }
    }
    std::ostringstream& raw() { return out_; }
    std::string Done() {
        out_ << "</svg>";
        return out_.str();
    }

  private:
    std::ostringstream out_;
    double top_ = 1;
};

// A category without a recorded count stands on nothing, so Bars leaves its bar out instead of
// reading past the list.
int SamplesAt(const Series& s, size_t c) {
    return c < s.samples.size() ? s.samples[c] : 0;
}

// Grouped bars: one group per category, one bar per series. A value standing on no sample
// draws no bar (a rate of nothing is not 0 %); one standing on few is drawn hollow.
std::string Bars(const std::string& title, const std::string& xTitle, const std::string& yLabel,
                 const std::vector<std::string>& categories, const std::vector<Series>& series,
                 Counts counts, const std::string& unit) {
    Svg svg(title, yLabel);
    // The axis fits the solid bars; hollow ones only when nothing is solid. A hollow bar above
    // it is cut at the top and says its value there, so a few lucky matches do not flatten
    // the bars that stand on many.
    double solid = 0, drawn = 0;
    for (const Series& s : series)
        for (size_t c = 0; c < s.values.size(); ++c) {
            const int n = SamplesAt(s, c);
            if (n >= kFewSamples) solid = std::max(solid, s.values[c]);
            if (n >= kTooFewSamples) drawn = std::max(drawn, s.values[c]);
        }
    svg.Axis(solid > 0 ? solid : drawn);
    // Bars fill the middle 80% of a group, leaving a tenth free on either side. Twelve categories
    // get 40.7 pixels each, and two series then get bars of 16.3. The lower bound of 1 avoids
    // dividing by zero for an empty chart.
    const double group = Svg::PlotW() / static_cast<double>(std::max<size_t>(categories.size(), 1));
    const double bar = group * 0.8 / static_cast<double>(std::max<size_t>(series.size(), 1));
    // Labels thin out when the categories crowd.
    const size_t every = std::max<size_t>(1, categories.size() / 16);
    bool few = false;
    for (size_t c = 0; c < categories.size(); ++c) {
        const double x0 = kLeft + group * static_cast<double>(c) + group * 0.1;
        std::vector<int> under;
        for (size_t s = 0; s < series.size(); ++s) {
            const int n = SamplesAt(series[s], c);
            // Noted before the skip below, so the count still appears under a bar that is not
            // drawn. Zero samples do not trigger the note on hollow bars, because there is no
            // result to explain.
            under.push_back(n);
            few = few || (n > 0 && n < kFewSamples);
            if (n < kTooFewSamples) continue;
            const double v = c < series[s].values.size() ? series[s].values[c] : 0;
            // The cut position keeps a tall bar inside the plot, while the uncut one decides
            // whether its value must be written above it.
            const double y = svg.YIn(v);
            const double x = x0 + bar * static_cast<double>(s);
            if (svg.Y(v) < kTop)
                svg.raw() << "<text x='" << (x + bar / 2) << "' y='" << (kTop - 2)
                          << "' class='n' text-anchor='middle'>" << Number(v) << "</text>";
            svg.raw() << "<rect x='" << x << "' y='" << y << "' width='" << std::max(bar - 1, 1.0)
                      << "' height='" << (kTop + Svg::PlotH() - y) << "' "
                      << Paint(kColours[s % 4], n) << "><title>"
                      << Escaped(series[s].name + " " + categories[c] + ": " + Number(v) +
                                 " (n=" + std::to_string(n) + ")")
                      << "</title></rect>";
        }
        // `x0` already lies a tenth into the group, so another 0.4 of the group reaches its
        // middle.
        if (c % every == 0)
            svg.XLabel(x0 + group * 0.4, categories[c],
                       counts == Counts::PerCategory ? under : std::vector<int>{});
    }
    svg.XTitle(xTitle);
    // A share of the whole stands on the configuration's total, said beside its name.
    if (series.size() > 1 || counts == Counts::PerSeries) {
        // Series made for PerSeries carry the same total in each category, so the count of
        // category 0 speaks for the whole series.
        std::vector<std::string> names;
        for (const Series& s : series)
            names.push_back(counts == Counts::PerSeries
                                ? s.name + " (n=" + std::to_string(SamplesAt(s, 0)) + ")"
                                : s.name);
        svg.Legend(names);
    }
    if (few) FewNote(svg.raw(), unit);
    return svg.Done();
}

// Counts of integer values from `lo` to `hi` as shares in percent of all `values`: each
// category stands on the whole.
Series Shares(std::string name, const std::vector<int>& values, int lo, int hi) {
    // Values outside the range get no bar but still count in the total, so the shares may add up
    // to less than 100. For {1, 1, 3, 9} over 1 to 3 the result is 50, 0 and 25. Callers that want
    // the outliers shown clamp them into the range first.
    const size_t categories = static_cast<size_t>(hi - lo + 1);
    std::vector<double> out(categories, 0);
    for (const int v : values)
        if (v >= lo && v <= hi) out[static_cast<size_t>(v - lo)] += 1;
    for (double& v : out) v = values.empty() ? 0 : 100 * v / static_cast<double>(values.size());
    return {std::move(name), std::move(out),
            std::vector<int>(categories, static_cast<int>(values.size()))};
}

// A rate within each category: `hits` of `of` in percent, standing on `of`.
Series Rates(std::string name, const std::vector<int>& hits, const std::vector<int>& of) {
    // `hits` must be at least as long as `of`. Hits {1, 0} of {4, 0} give 25 and 0; the second
    // also carries a count of 0, which keeps Bars from showing it as a real 0%.
    std::vector<double> out;
    for (size_t c = 0; c < of.size(); ++c) out.push_back(of[c] ? 100.0 * hits[c] / of[c] : 0);
    return {std::move(name), std::move(out), of};
}

// Both ends are included, and `hi` below `lo` gives an empty list.
std::vector<std::string> Range(int lo, int hi, const char* prefix = "") {
    std::vector<std::string> out;
    for (int i = lo; i <= hi; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

}  // namespace

void BalanceReport::AddConfiguration(std::string name, std::vector<MatchRecord> records) {
    // Write uses the name as part of a file name, so names must differ from one another and be
    // valid there; a repeated name would replace the earlier CSV.
    configurations_.push_back({std::move(name), std::move(records)});
}

std::string BalanceReport::Html() const {
    constexpr int kLevels = MatchRecord::kLevels;
    std::ostringstream page;
    page << "<!DOCTYPE html><html><head><meta charset='utf-8'><title>devour balance "
            "report</title><style>"
            "body{font-family:sans-serif;margin:24px;background:#fafafa;color:#222}"
            "h1{font-size:22px;margin:0 0 4px}p.s{margin:0 0 18px;color:#555}"
            ".grid{display:flex;flex-wrap:wrap;gap:16px}"
            ".card{background:#fff;border:1px solid #ddd;border-radius:6px;padding:6px}"
            "svg .t{font-size:14px;font-weight:bold;fill:#222}svg .a{font-size:11px;fill:#555}"
            "svg .g{stroke:#e4e4e4}svg "
            ".n{font-size:9px;fill:#999}svg "
            ".f{font-size:10px;fill:#777}table{border-collapse:collapse;margin:0 0 18px}"
            "td,th{border:1px solid #ddd;padding:4px 10px;text-align:right;font-size:13px}"
            "</style></head><body><h1>devour: balance report</h1>";

    // The figures in a table first, one column per configuration.
    page << "<p class='s'>Bot matches played headless from seeded runs; every plot shows "
            "each configuration side by side.";
    if (!description_.empty()) page << "<br>" << Escaped(description_);
    page << "</p><table><tr><th></th>";
    for (const Configuration& c : configurations_) page << "<th>" << Escaped(c.name) << "</th>";
    page << "</tr>";
    // `figure` turns one configuration's records into the cell's text. It also receives empty
    // record lists, so it has to cope with them.
    auto row = [&](const char* label, auto figure) {
        page << "<tr><th>" << label << "</th>";
        for (const Configuration& c : configurations_)
            page << "<td>" << figure(c.records) << "</td>";
        page << "</tr>";
    };
    row("matches", [](const auto& r) { return std::to_string(r.size()); });
    row("won", [](const auto& r) {
        const auto n =
            std::count_if(r.begin(), r.end(), [](auto& m) { return m.outcome == "win"; });
        // Three wins in eight matches read "3 (37.5%)". The check for an empty list avoids
        // dividing by zero.
        return std::to_string(n) + " (" + Number(r.empty() ? 0 : 100.0 * n / r.size()) + "%)";
    });
    row("median level", [](const auto& r) {
        std::vector<double> v;
        for (const auto& m : r) v.push_back(m.level);
        return Number(Quantile(v, 0.5));
    });
    row("median score", [](const auto& r) {
        std::vector<double> v;
        for (const auto& m : r) v.push_back(m.score);
        return Number(Quantile(v, 0.5));
    });
    row("median match seconds", [](const auto& r) {
        std::vector<double> v;
        for (const auto& m : r) v.push_back(m.seconds);
        return Number(Quantile(v, 0.5));
    });
    page << "</table><div class='grid'>";
    auto card = [&page](const std::string& svg) {
        page << "<div class='card'>" << svg << "</div>";
    };

    // Time to reach each level: median with the middle half and the 10-90 spread, standing on
    // the matches that reached the level.
    {
        Svg svg("Time to reach each level (median, middle half, 10-90%)", "game seconds");
        struct Box {
            // The 10, 25, 50, 75 and 90% quantiles, in that order; the drawing code picks them by
            // index.
            std::array<double, 5> q{};
            int reached = 0;
        };
        std::vector<std::vector<Box>> boxes;
        double solid = 0, drawn = 1;  // as the bars' axis: solid boxes first
        for (const Configuration& c : configurations_) {
            std::vector<Box> perLevel;
            for (int l = 2; l <= kLevels; ++l) {
                // Entry 0 of levelTimes belongs to level 2, as the starting level has no time to
                // reach. A match with the times {30, 75} counts for levels 2 and 3 and is absent
                // from level 4 on, so later boxes describe just the matches that got that far.
                std::vector<double> t;
                for (const MatchRecord& m : c.records)
                    if (static_cast<int>(m.levelTimes.size()) >= l - 1)
                        t.push_back(m.levelTimes[static_cast<size_t>(l - 2)]);
                perLevel.push_back({{Quantile(t, 0.1), Quantile(t, 0.25), Quantile(t, 0.5),
                                     Quantile(t, 0.75), Quantile(t, 0.9)},
                                    static_cast<int>(t.size())});
                const Box& box = perLevel.back();
                // The axis is fitted to the 90% end of the spread, the highest point a box draws.
                if (box.reached >= kFewSamples) solid = std::max(solid, box.q[4]);
                if (box.reached >= kTooFewSamples) drawn = std::max(drawn, box.q[4]);
            }
            boxes.push_back(perLevel);
        }
        svg.Axis(solid > 0 ? solid : drawn);
        // Levels 2 to kLevels make kLevels - 1 columns. Level 2 has its label at half a step, the
        // middle of the first column.
        const double step = Svg::PlotW() / (kLevels - 1);
        for (int l = 2; l <= kLevels; ++l) {
            std::vector<int> reached;
            for (const std::vector<Box>& perLevel : boxes)
                reached.push_back(perLevel[static_cast<size_t>(l - 2)].reached);
            svg.XLabel(kLeft + step * (l - 1.5), std::to_string(l), reached);
        }
        bool few = false;
        for (size_t ci = 0; ci < boxes.size(); ++ci) {
            const double w = step * 0.8 / static_cast<double>(boxes.size());
            for (size_t li = 0; li < boxes[ci].size(); ++li) {
                const Box& box = boxes[ci][li];
                few = few || (box.reached > 0 && box.reached < kFewSamples);
                if (box.reached < kTooFewSamples) continue;
                const auto& q = box.q;
                const double x = kLeft + step * static_cast<double>(li) + step * 0.1 +
                                 w * static_cast<double>(ci);
                const char* colour = kColours[ci % 4];
                // A thin line spans 10 to 90%, the box 25 to 75%, and the median is drawn last so
                // that it lies on top. Since y grows downwards, the 75% quantile is the box's
                // upper edge. The height is at least 1, so a box whose quartiles coincide, or that
                // is cut off at the plot's top, stays visible.
                svg.raw() << "<line x1='" << (x + w / 2) << "' x2='" << (x + w / 2) << "' y1='"
                          << svg.YIn(q[0]) << "' y2='" << svg.YIn(q[4]) << "' stroke='" << colour
                          << "'/><rect x='" << x << "' y='" << svg.YIn(q[3]) << "' width='" << w
                          << "' height='" << std::max(svg.YIn(q[1]) - svg.YIn(q[3]), 1.0) << "' "
                          << Paint(colour, box.reached, 0.45) << "><title>"
                          << Escaped(configurations_[ci].name) << " level " << (li + 2)
                          << ": median " << Number(q[2]) << " s (n=" << box.reached
                          << ")</title></rect><line x1='" << x << "' x2='" << (x + w) << "' y1='"
                          << svg.YIn(q[2]) << "' y2='" << svg.YIn(q[2]) << "' stroke='" << colour
                          << "' stroke-width='2'/>";
            }
        }
        svg.XTitle("level reached");
        if (configurations_.size() > 1) {
            std::vector<std::string> names;
            for (const Configuration& c : configurations_) names.push_back(c.name);
            svg.Legend(names);
        }
        if (few) FewNote(svg.raw(), "matches");
        card(svg.Done());
    }

    // Produces one Series per configuration in their stored order, so bar position and colour
    // match between charts.
    auto perConfig = [this](auto fill) {
        std::vector<Series> out;
        for (const Configuration& c : configurations_) out.push_back(fill(c.name, c.records));
        return out;
    };
    // The pointers refer into the caller's records and hold only while that list is unchanged; the
    // charts below use them up at once.
    const auto losses = [](const std::vector<MatchRecord>& r) {
        std::vector<const MatchRecord*> out;
        for (const MatchRecord& m : r)
            if (m.outcome == "loss") out.push_back(&m);
        return out;
    };
    using Records = std::vector<MatchRecord>;

    card(Bars("Level at the end of lost matches", "player level", "% of losses", Range(1, kLevels),
              perConfig([&](const std::string& name, const Records& r) {
                  std::vector<int> v;
                  for (const MatchRecord* m : losses(r)) v.push_back(m->level);
                  return Shares(name, v, 1, kLevels);
              }),
              Counts::PerSeries, "losses"));
    // Every loss has a bar: a hit by a monster no bigger than the player (or none seen) reads
    // as 0 or less, and the far larger ones share the last bar.
    std::vector<std::string> killers = Range(1, 5, "+");
    // With this label in front and one at the back there are seven, matching the categories 0 to 6
    // that Shares counts below. Changing the range means changing labels, clamp and Shares
    // together.
    killers.insert(killers.begin(), "\u2264 0");
    killers.push_back("+6 or more");
    card(Bars("What ended lost matches",
              "killer's level minus the player's (\u2264 0: no bigger monster)", "% of losses",
              killers, perConfig([&](const std::string& name, const Records& r) {
                  std::vector<int> v;
                  // A difference of -3 goes to category 0 and one of 9 to category 6, so no loss
                  // drops out of the chart.
                  for (const MatchRecord* m : losses(r)) v.push_back(std::clamp(m->killedBy, 0, 6));
                  return Shares(name, v, 0, 6);
              }),
              Counts::PerSeries, "losses"));

    // Scores in equal bins up to the 95th percentile of all matches, the rest in the last bin:
    // a few wins score ten times a loss and would squeeze every loss into the first bar.
    {
        std::vector<double> all;
        for (const Configuration& c : configurations_)
            for (const MatchRecord& m : c.records) all.push_back(m.score);
        // With a 95th percentile of 700, 700 / 12 = 58.3 rounds up to bins of 60. Then 700 / 60
        // rounds up to 12, plus one open bin makes 13, the last labelled "720+". The minimum of 10
        // keeps the bin width above zero when there are no matches or the scores are all 0.
        const double bin = NiceTop(std::max(Quantile(all, 0.95), 10.0) / 12.0);
        const int bins = static_cast<int>(std::ceil(Quantile(all, 0.95) / bin)) + 1;
        std::vector<std::string> labels;
        for (int b = 0; b < bins; ++b)
            labels.push_back(Number(b * bin) + (b + 1 == bins ? "+" : ""));
        card(Bars("Score distribution", "score (bin start)", "% of matches", labels,
                  perConfig([&](const std::string& name, const Records& r) {
                      // The score's bin is capped at the last one: at a width of 60, a score of
                      // 5000 would be bin 83 and goes into bin 12.
                      std::vector<int> v;
                      for (const MatchRecord& m : r)
                          v.push_back(std::min(static_cast<int>(m.score / bin), bins - 1));
                      return Shares(name, v, 0, bins - 1);
                  }),
                  Counts::PerSeries, "matches"));
    }
    {
        // Gives eight bins of five: "1-5", "6-10" and so on up to "36+". Lengths start at 1, hence
        // the - 1 below: 5 falls into bin 0, 6 into bin 1, and 36 or 90 into bin 7.
        constexpr int kTopBin = 40;
        std::vector<std::string> labels;
        for (int b = 0; b < kTopBin / 5; ++b)
            labels.push_back(b + 1 < kTopBin / 5
                                 ? std::to_string(b * 5 + 1) + "-" + std::to_string(b * 5 + 5)
                                 : std::to_string(b * 5 + 1) + "+");
        card(Bars("Combo lengths", "combo length", "% of combos", labels,
                  perConfig([&](const std::string& name, const Records& r) {
                      std::vector<int> v;
                      for (const MatchRecord& m : r)
                          for (const int c : m.combos)
                              v.push_back(std::min((c - 1) / 5, kTopBin / 5 - 1));
                      return Shares(name, v, 0, kTopBin / 5 - 1);
                  }),
                  Counts::PerSeries, "combos"));
    }
    card(Bars("Troublemaker's demands paid, by player level", "player level when asked", "% paid",
              Range(1, kLevels), perConfig([](const std::string& name, const Records& r) {
                  // Level 1 is index 0 in both lists. Demands with a level outside 1 to kLevels
                  // are skipped, which also keeps the indices in bounds.
                  std::vector<int> paid(kLevels, 0), asked(kLevels, 0);
                  for (const MatchRecord& m : r)
                      for (const DemandRecord& d : m.demands)
                          if (d.level >= 1 && d.level <= kLevels) {
                              asked[static_cast<size_t>(d.level - 1)] += 1;
                              paid[static_cast<size_t>(d.level - 1)] += d.paid ? 1 : 0;
                          }
                  return Rates(name, paid, asked);
              }),
              Counts::PerCategory, "demands"));
    card(Bars("Surges", "", "% of matches", {"had a surge", "ended in a surge"},
              perConfig([](const std::string& name, const Records& r) {
                  // The two values start as counts and become percentages of the configuration's
                  // matches below. They are separate shares, not parts of one whole: a match lost
                  // during a surge can count in both.
                  Series s{name, {0, 0}, std::vector<int>(2, static_cast<int>(r.size()))};
                  for (const MatchRecord& m : r) {
                      s.values[0] += m.surges > 0 ? 1 : 0;
                      s.values[1] += m.outcome == "loss" && m.diedInSurge ? 1 : 0;
                  }
                  for (double& v : s.values)
                      v = r.empty() ? 0 : 100 * v / static_cast<double>(r.size());
                  return s;
              }),
              Counts::PerSeries, "matches"));
    {
        // The highest count over all configurations sets the categories, so their lists have equal
        // length and the bars line up. Starting at 0 leaves one category even without matches.
        int most = 0;
        for (const Configuration& c : configurations_)
            for (const MatchRecord& m : c.records) most = std::max(most, m.revives);
        card(Bars("Wins per revive count", "revives used", "% won", Range(0, most),
                  perConfig([&](const std::string& name, const Records& r) {
                      std::vector<int> won(static_cast<size_t>(most + 1), 0);
                      std::vector<int> used(static_cast<size_t>(most + 1), 0);
                      for (const MatchRecord& m : r) {
                          // A negative count would index before the list, so such a match is left
                          // out of both wins and totals.
                          if (m.revives < 0) continue;
                          used[static_cast<size_t>(m.revives)] += 1;
                          won[static_cast<size_t>(m.revives)] += m.outcome == "win" ? 1 : 0;
                      }
                      return Rates(name, won, used);
                  }),
                  Counts::PerCategory, "matches"));
    }
    {
        int most = 0;
        for (const Configuration& c : configurations_)
            for (const MatchRecord& m : c.records) most = std::max(most, m.wheelSegment);
        // Index 0 stands for the closed wheel, so a segment's number is also its index in the
        // labels, sums and counts. Matches with a negative segment are left out.
        std::vector<std::string> labels{"closed"};
        for (int s = 1; s <= most; ++s) labels.push_back(std::to_string(s));
        card(Bars("The wheel's segment against the level reached", "segment", "mean level", labels,
                  perConfig([&](const std::string& name, const Records& r) {
                      Series out{name, std::vector<double>(static_cast<size_t>(most + 1), 0),
                                 std::vector<int>(static_cast<size_t>(most + 1), 0)};
                      for (const MatchRecord& m : r) {
                          if (m.wheelSegment < 0) continue;
                          const auto s = static_cast<size_t>(m.wheelSegment);
                          out.values[s] += m.level;
                          out.samples[s] += 1;
                      }
                      // Up to here `values` holds sums of levels; dividing by the count makes them
                      // means, so levels 4 and 7 give 5.5. A segment without matches stays 0 and
                      // gets no bar.
                      for (size_t s = 0; s < out.values.size(); ++s)
                          if (out.samples[s]) out.values[s] /= out.samples[s];
                      return out;
                  }),
                  Counts::PerCategory, "matches"));
    }
    page << "</div></body></html>\n";
    return page.str();
}

// Stops at the first failure and returns false, leaving files already written in place. `error`
// may be null; when given, it is set on failure and untouched on success.
bool BalanceReport::Write(const std::string& folder, std::string* error) const {
    std::error_code ec;
    // A folder that already exists is not an error here, so repeated runs can write to the same
    // place.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        if (error) *error = "cannot create " + folder + ": " + ec.message();
        return false;
    }
    auto put = [&](const std::string& name, const std::string& text) {
        const std::string path = folder + "/" + name;
        std::ofstream out(path, std::ios::trunc);
        out << text;
        // Flushed before the stream is tested, so a failure to write the buffered text, such as on
        // a full disk, shows up in the result. A file that could not be opened fails the same
        // test.
        out.flush();
        if (!out && error) *error = "cannot write " + path;
        return static_cast<bool>(out);
    };
    for (const Configuration& c : configurations_) {
        std::string csv = MatchRecord::CsvHeader() + "\n";
        for (const MatchRecord& m : c.records) csv += m.ToCsv() + "\n";
        if (!put("matches-" + c.name + ".csv", csv)) return false;
    }
    return put("report.html", Html());
}

}  // namespace devour
