// Picking in one pass over the drawn records: each share of them on a thread of its
// own keeps its best, and the shares' bests are compared last.
#include "draw/QuakePick.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "draw/Crosses.h"
#include "scene/Processors.h"

namespace {

// A candidate and what orders it: the distance first, then the order of drawing.
struct Candidate {
    int index = -1;
    double distanceSquared = 0.0;
};

// Whether record b is drawn after record a in question's picture: the window after
// the past; within a group, under biggestOnTop, the bigger after the smaller, then
// the later record after the earlier.
bool drawnAfter(const PickQuestion& q, int a, int b) {
    const bool aInWindow = a >= q.firstIndex, bInWindow = b >= q.firstIndex;
    if (aInWindow != bInWindow) return bInWindow;
    if (q.biggestOnTop) {
        const float ma = q.quakes[a].magnitude, mb = q.quakes[b].magnitude;
        if (ma != mb) return mb > ma;
    }
    return b > a;
}

bool better(const PickQuestion& q, const Candidate& challenger, const Candidate& best) {
    if (challenger.index < 0) return false;
    if (best.index < 0) return true;
    if (challenger.distanceSquared != best.distanceSquared) return challenger.distanceSquared < best.distanceSquared;
    return drawnAfter(q, best.index, challenger.index);
}

// The matrix folded with the viewport and the pointer: for a scene point p, dx·p and
// dy·p are its offsets from the pointer in pixels times w = w·p, and depth·p its clip
// depth. Single precision and no division: the one pass over ten million records
// that a click costs is a few multiplications a record.
struct PointerRows {
    float dx[4], dy[4], depth[4], w[4];
};

PointerRows pointerRowsOf(const PickQuestion& q) {
    PointerRows rows{};
    const double halfWidth = q.width / 2.0, halfHeight = q.height / 2.0;
    const double offsetX = halfWidth - q.pointerX;
    const double offsetY = halfHeight - q.pointerY;
    for (int column = 0; column < 4; ++column) {
        const double* m = q.matrix.m + column * 4;
        rows.dx[column] = static_cast<float>(halfWidth * m[0] + offsetX * m[3]);
        rows.dy[column] = static_cast<float>(halfHeight * m[1] + offsetY * m[3]);
        rows.depth[column] = static_cast<float>(m[2]);
        rows.w[column] = static_cast<float>(m[3]);
    }
    return rows;
}

Candidate pickShare(const PickQuestion& q, int first, int end) {
    Candidate best;
    const PointerRows r = pointerRowsOf(q);
    // Half a pixel more than the radius, so that single precision turns none away.
    const float radiusSquared = static_cast<float>((q.radius + 0.5) * (q.radius + 0.5));
    for (int i = first; i < end; ++i) {
        const QuakeRecord& quake = q.quakes[i];
        if (!quakePassesFilter(quake.magnitude, q.minMagnitude)) continue;
        const float x = quake.position.x, y = quake.position.y;
        const float z = quakeHeight(quake.position.depth, q.depthScale, q.depthDivisor);
        const float w = r.w[0] * x + r.w[1] * y + r.w[2] * z + r.w[3];
        const float dx = r.dx[0] * x + r.dx[1] * y + r.dx[2] * z + r.dx[3];
        const float dy = r.dy[0] * x + r.dy[1] * y + r.dy[2] * z + r.dy[3];
        if (!(w > 0.0f) || dx * dx + dy * dy > radiusSquared * w * w) continue;
        const float depth = r.depth[0] * x + r.depth[1] * y + r.depth[2] * z + r.depth[3];
        if (std::fabs(depth) > w) continue;
        // The few within the radius are measured again exactly, as the windows place them.
        const ScreenPoint p = projectedPoint(q.matrix, x, y, z, q.width, q.height);
        if (!p.inFront || p.y < q.hiddenBelow) continue;
        const double ex = p.x - q.pointerX, ey = p.y - q.pointerY;
        const Candidate candidate{i, ex * ex + ey * ey};
        if (candidate.distanceSquared <= q.radius * q.radius && better(q, candidate, best)) best = candidate;
    }
    return best;
}

}  // namespace

int pickQuake(const PickQuestion& q, int threads) {
    const int first = std::clamp(std::min(q.pastFirst, q.firstIndex), 0, q.quakeCount);
    const int end = std::clamp(q.endIndex, first, q.quakeCount);
    // Below this a share is done before a thread would have started.
    constexpr int fewestPerShare = 1 << 16;
    std::vector<Candidate> bests(static_cast<size_t>(shareCount(end - first, threads, fewestPerShare)));
    runInShares(end - first, threads, fewestPerShare, [&](int share, int from, int to) {
        bests[static_cast<size_t>(share)] = pickShare(q, first + from, first + to);
    });
    Candidate best;
    for (const Candidate& candidate : bests)
        if (better(q, candidate, best)) best = candidate;
    return best.index;
}

double pointerPixelX(int x) { return x + 0.5; }

double pointerPixelY(int y, int height) { return height - y - 0.5; }

bool isClick(int pressX, int pressY, int x, int y) {
    return std::abs(x - pressX) <= clickSlackPixels && std::abs(y - pressY) <= clickSlackPixels;
}
