#include "palette_choice.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <set>

#include "nearest_lab.h"
#include "oklab.h"

namespace quintarel::quantize {

namespace {

struct Point {
    Lab lab;
    double count;   // pixels on it
    double weight;  // what it weighs in the splits: its count, or with fixed
                    // colours its count times its squared distance to them
    PixelColour colour;
};

float axisOf(const Lab& lab, int axis) { return axis == 0 ? lab.L : axis == 1 ? lab.a : lab.b; }

// Weighted sums over points, from which a box's mean and squared error follow.
struct Sums {
    double w = 0;
    std::array<double, 3> x{};
    double xx = 0;

    void add(const Point& p) {
        w += p.weight;
        for (int axis = 0; axis < 3; ++axis) x[axis] += p.weight * axisOf(p.lab, axis);
        xx += p.weight *
              (static_cast<double>(p.lab.L) * p.lab.L + static_cast<double>(p.lab.a) * p.lab.a +
               static_cast<double>(p.lab.b) * p.lab.b);
    }
    double error() const {
        if (w <= 0) return 0;
        return xx - (x[0] * x[0] + x[1] * x[1] + x[2] * x[2]) / w;
    }
};

struct Box {
    std::size_t begin;
    std::size_t end;
    double error;
};

Sums sumsOf(const std::vector<Point>& points, std::size_t begin, std::size_t end) {
    Sums s;
    for (std::size_t i = begin; i < end; ++i) s.add(points[i]);
    return s;
}

// Splits the box where the two halves' error is least, over the three
// axes; the box's points are left ordered along the axis taken. Returns
// the index of the first point of the second half (begin when it cannot split).
std::size_t split(std::vector<Point>& points, const Box& box) {
    const std::size_t n = box.end - box.begin;
    double bestError = -1;
    int bestAxis = 0;
    std::size_t bestCut = box.begin;
    std::vector<Point> ordered(points.begin() + static_cast<std::ptrdiff_t>(box.begin),
                               points.begin() + static_cast<std::ptrdiff_t>(box.end));
    std::vector<double> rightError(n + 1, 0);
    for (int axis = 0; axis < 3; ++axis) {
        std::stable_sort(ordered.begin(), ordered.end(), [axis](const Point& p, const Point& q) {
            return axisOf(p.lab, axis) < axisOf(q.lab, axis);
        });
        Sums right;
        for (std::size_t i = n; i-- > 0;) {
            right.add(ordered[i]);
            rightError[i] = right.error();
        }
        Sums left;
        for (std::size_t i = 1; i < n; ++i) {
            left.add(ordered[i - 1]);
            // Only between points apart on this axis, so that equal values stay together.
            if (axisOf(ordered[i - 1].lab, axis) == axisOf(ordered[i].lab, axis)) continue;
            const double e = left.error() + rightError[i];
            if (bestError < 0 || e < bestError) {
                bestError = e;
                bestAxis = axis;
                bestCut = box.begin + i;
            }
        }
    }
    if (bestCut == box.begin) return box.begin;
    std::stable_sort(points.begin() + static_cast<std::ptrdiff_t>(box.begin),
                     points.begin() + static_cast<std::ptrdiff_t>(box.end),
                     [bestAxis](const Point& p, const Point& q) {
                         return axisOf(p.lab, bestAxis) < axisOf(q.lab, bestAxis);
                     });
    return bestCut;
}

// Boxes, the one of most error split first, until there are `wanted`.
std::vector<Box> cutBoxes(std::vector<Point>& points, std::size_t wanted) {
    std::vector<Box> boxes{{0, points.size(), sumsOf(points, 0, points.size()).error()}};
    while (boxes.size() < wanted) {
        std::size_t worst = boxes.size();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].end - boxes[i].begin > 1 && boxes[i].error > 0 &&
                (worst == boxes.size() || boxes[i].error > boxes[worst].error))
                worst = i;
        if (worst == boxes.size()) break;
        const Box box = boxes[worst];
        const std::size_t cut = split(points, box);
        if (cut == box.begin) {
            boxes[worst].error = 0;  // every point of it alike: nothing to split
            continue;
        }
        boxes[worst] = {box.begin, cut, sumsOf(points, box.begin, cut).error()};
        boxes.push_back({cut, box.end, sumsOf(points, cut, box.end).error()});
    }
    return boxes;
}

// The grid colour nearest to `lab` in Oklab: among the grid's neighbours of
// its sRGB colour, the lowest place on a tie.
PixelColour onGrid(const Lab& lab) {
    const auto c = static_cast<std::uint32_t>(colourOfLab(lab));
    std::array<int, 3> centre{};
    for (int channel = 0; channel < 3; ++channel)
        centre[channel] = std::min(31, static_cast<int>(((c >> (8 * channel)) & 0xFFu) + 4) / 8);
    PixelColour best = -1;
    float bestDistance = 0;
    for (int db = -1; db <= 1; ++db)
        for (int dg = -1; dg <= 1; ++dg)
            for (int dr = -1; dr <= 1; ++dr) {
                const int r = centre[0] + dr, g = centre[1] + dg, b = centre[2] + db;
                if (r < 0 || g < 0 || b < 0 || r > 31 || g > 31 || b > 31) continue;
                const PixelColour candidate =
                    gridColour(static_cast<std::uint32_t>(r | g << 5 | b << 10));
                const float d = squaredDistance(labOf(candidate), lab);
                if (best == -1 || d < bestDistance) {
                    best = candidate;
                    bestDistance = d;
                }
            }
    return best;
}

constexpr int Rounds = 8;

// Lloyd's rounds: each point to its nearest mean, each free mean to the
// centre of its points, until no point changes its mean.
std::vector<std::size_t> refine(const std::vector<Point>& points, std::vector<Lab>& means,
                                std::size_t fixedCount) {
    std::vector<std::size_t> assigned(points.size(), means.size());
    for (int round = 0; round < Rounds; ++round) {
        const NearestLab nearest(means);
        bool changed = false;
        std::vector<Sums> sums(means.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::size_t to = nearest.nearest(points[i].lab);
            changed = changed || to != assigned[i];
            assigned[i] = to;
            Point counted = points[i];
            counted.weight = counted.count;
            sums[to].add(counted);
        }
        if (!changed) break;
        for (std::size_t m = fixedCount; m < means.size(); ++m)
            if (sums[m].w > 0)
                means[m] = {static_cast<float>(sums[m].x[0] / sums[m].w),
                            static_cast<float>(sums[m].x[1] / sums[m].w),
                            static_cast<float>(sums[m].x[2] / sums[m].w)};
    }
    // Each point to its nearest mean as they are now.
    const NearestLab nearest(means);
    for (std::size_t i = 0; i < points.size(); ++i) assigned[i] = nearest.nearest(points[i].lab);
    return assigned;
}

// The grid colour for a mean: among the grid's neighbours of the one nearest
// to it, the one of least squared error over the mean's points. Near black,
// where Oklab's lightness climbs fastest, that is often not the nearest.
std::vector<PixelColour> onGridForPoints(const std::vector<Point>& points,
                                         const std::vector<std::size_t>& assigned,
                                         const std::vector<Lab>& means, std::size_t fixedCount) {
    std::vector<std::vector<std::size_t>> members(means.size());
    for (std::size_t i = 0; i < points.size(); ++i) members[assigned[i]].push_back(i);
    std::vector<PixelColour> out;
    for (std::size_t m = fixedCount; m < means.size(); ++m) {
        const auto centre = static_cast<std::uint32_t>(onGrid(means[m]));
        const std::array<int, 3> c{static_cast<int>((centre & 0xFFu) >> 3),
                                   static_cast<int>(((centre >> 8) & 0xFFu) >> 3),
                                   static_cast<int>(((centre >> 16) & 0xFFu) >> 3)};
        PixelColour best = static_cast<PixelColour>(centre);
        double bestError = -1;
        for (int db = -1; db <= 1; ++db)
            for (int dg = -1; dg <= 1; ++dg)
                for (int dr = -1; dr <= 1; ++dr) {
                    const int r = c[0] + dr, g = c[1] + dg, b = c[2] + db;
                    if (r < 0 || g < 0 || b < 0 || r > 31 || g > 31 || b > 31) continue;
                    const PixelColour candidate =
                        gridColour(static_cast<std::uint32_t>(r | g << 5 | b << 10));
                    const Lab lab = labOf(candidate);
                    double error = 0;
                    for (const std::size_t i : members[m])
                        error += points[i].count * squaredDistance(points[i].lab, lab);
                    if (bestError < 0 || error < bestError) {
                        best = candidate;
                        bestError = error;
                    }
                }
        out.push_back(best);
    }
    return out;
}

}  // namespace

std::vector<PixelColour> choosePalette(const ColourPoints& points, int colours,
                                       const std::vector<PixelColour>& fixed) {
    const auto room = static_cast<std::size_t>(std::max(0, colours)) -
                      std::min(fixed.size(), static_cast<std::size_t>(std::max(0, colours)));
    if (room == 0) return {};
    std::vector<Lab> means;
    means.reserve(fixed.size() + room);
    for (const PixelColour c : fixed) means.push_back(labOf(c));
    const std::set<PixelColour> taken(fixed.begin(), fixed.end());

    std::vector<Point> all;
    for (const auto& [colour, count] : points.colours()) {
        if (taken.contains(colour)) continue;
        all.push_back({labOf(colour), static_cast<double>(count), 0, colour});
    }
    if (all.empty()) return {};
    const std::size_t fixedCount = means.size();
    std::vector<PixelColour> chosen;
    std::set<PixelColour> seen = taken;
    if (all.size() <= room) {
        for (const Point& p : all)
            if (const PixelColour c = onGrid(p.lab); seen.insert(c).second) chosen.push_back(c);
    } else {
        std::vector<Point> cut = all;
        // Pixels near a fixed colour are served already: they weigh the less.
        const std::optional<NearestLab> nearestFixed =
            fixedCount > 0 ? std::optional<NearestLab>(means) : std::nullopt;
        for (Point& p : cut) {
            p.weight = p.count;
            if (nearestFixed)
                p.weight *= squaredDistance(p.lab, means[nearestFixed->nearest(p.lab)]);
        }
        for (const Box& box : cutBoxes(cut, room)) {
            const Sums s = sumsOf(cut, box.begin, box.end);
            if (s.w <= 0) continue;
            means.push_back({static_cast<float>(s.x[0] / s.w), static_cast<float>(s.x[1] / s.w),
                             static_cast<float>(s.x[2] / s.w)});
        }
        const auto assigned = refine(all, means, fixedCount);
        for (const PixelColour c : onGridForPoints(all, assigned, means, fixedCount))
            if (seen.insert(c).second) chosen.push_back(c);
    }
    std::stable_sort(chosen.begin(), chosen.end(), [](PixelColour x, PixelColour y) {
        const Lab lx = labOf(x), ly = labOf(y);
        if (lx.L != ly.L) return lx.L < ly.L;
        return x < y;
    });
    return chosen;
}

}  // namespace quintarel::quantize
