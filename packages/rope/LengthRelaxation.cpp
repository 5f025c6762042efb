#include "packages/rope/LengthRelaxation.h"

#include <algorithm>

#include "engine/core/WideVectorClones.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rope {
namespace {

// One segment: the same arithmetic, in the same order, as the plain sweep always used.
inline void Relax(glm::vec3& a, glm::vec3& b, float rest, float wa, float wb) {
    const glm::vec3 delta = b - a;
    const float length = glm::length(delta);
    if (length < 1e-7f) return;
    // Pinned ends do not give: the free side takes the whole correction.
    const float total = wa + wb;
    if (total == 0.0f) return;
    const glm::vec3 correction = delta * ((length - rest) / (length * total));
    a += correction * wa;
    b -= correction * wb;
}

// Calls relax(k, i) for segment i of sweep k in the staggered order: step t runs segment t - 2k
// of every sweep k that has one, so neighbours in flight are two segments apart and every
// segment comes after the ones whose points it reads.
template <class Fn>
[[gnu::always_inline]] inline void Staggered(long segments, int sweeps, Fn&& relax) {
    const long last = segments - 1;
    const long steps = segments + 2L * (sweeps - 1);
    for (long t = 0; t < steps; ++t) {
        const long kFirst = std::max(0L, (t - last + 1) / 2);
        const long kLast = std::min(static_cast<long>(sweeps) - 1, t / 2);
        for (long k = kFirst; k <= kLast; ++k) relax(t - 2 * k);
    }
}

#if defined(__SSE2__)
constexpr std::size_t LANES = 4;      // hoses in one vector
constexpr std::size_t MAX_VECTORS = 2;  // vectors in one pack, worked on side by side
constexpr std::size_t WIDTH = LANES * MAX_VECTORS;

// V vectors of four hoses' coordinates, lane j of vector v the (4v + j)-th hose of the pack.
template <std::size_t V>
struct Lanes {
    __m128 x[MAX_POINTS_TOGETHER][V];
    __m128 y[MAX_POINTS_TOGETHER][V];
    __m128 z[MAX_POINTS_TOGETHER][V];
};

// Relax on four hoses at once: every operation is the scalar one lane by lane (IEEE single
// precision, correctly rounded either way), and a lane that the scalar code would skip keeps
// its points through the mask. Between the ends both weights are 1 (INNER): a product by 1 is
// its factor, bit for bit, so those products are left out, as is the mask when every lane acts.
template <bool INNER, std::size_t V>
inline void RelaxLanes(Lanes<V>& p, long i, std::size_t v, __m128 rest, __m128 wa, __m128 wb) {
    const __m128 ax = p.x[i][v], ay = p.y[i][v], az = p.z[i][v];
    const __m128 bx = p.x[i + 1][v], by = p.y[i + 1][v], bz = p.z[i + 1][v];
    const __m128 dx = _mm_sub_ps(bx, ax), dy = _mm_sub_ps(by, ay), dz = _mm_sub_ps(bz, az);
    const __m128 dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    const __m128 length = _mm_sqrt_ps(dot);
    const __m128 total = _mm_add_ps(wa, wb);
    // "not below" rather than "at least": a NaN length goes on, as it does in the scalar code.
    const __m128 longEnough = _mm_cmpnlt_ps(length, _mm_set1_ps(1e-7f));
    const __m128 act = INNER ? longEnough : _mm_and_ps(longEnough, _mm_cmpneq_ps(total, _mm_setzero_ps()));
    const __m128 factor = _mm_div_ps(_mm_sub_ps(length, rest), _mm_mul_ps(length, total));
    const __m128 cx = _mm_mul_ps(dx, factor), cy = _mm_mul_ps(dy, factor), cz = _mm_mul_ps(dz, factor);
    const __m128 nax = _mm_add_ps(ax, INNER ? cx : _mm_mul_ps(cx, wa));
    const __m128 nay = _mm_add_ps(ay, INNER ? cy : _mm_mul_ps(cy, wa));
    const __m128 naz = _mm_add_ps(az, INNER ? cz : _mm_mul_ps(cz, wa));
    const __m128 nbx = _mm_sub_ps(bx, INNER ? cx : _mm_mul_ps(cx, wb));
    const __m128 nby = _mm_sub_ps(by, INNER ? cy : _mm_mul_ps(cy, wb));
    const __m128 nbz = _mm_sub_ps(bz, INNER ? cz : _mm_mul_ps(cz, wb));
    if (_mm_movemask_ps(act) == 0xF) {
        p.x[i][v] = nax, p.y[i][v] = nay, p.z[i][v] = naz;
        p.x[i + 1][v] = nbx, p.y[i + 1][v] = nby, p.z[i + 1][v] = nbz;
        return;
    }
    auto keep = [act](__m128 moved, __m128 old) { return _mm_or_ps(_mm_and_ps(act, moved), _mm_andnot_ps(act, old)); };
    p.x[i][v] = keep(nax, ax), p.y[i][v] = keep(nay, ay), p.z[i][v] = keep(naz, az);
    p.x[i + 1][v] = keep(nbx, bx), p.y[i + 1][v] = keep(nby, by), p.z[i + 1][v] = keep(nbz, bz);
}

// Up to 4V runs of one point count (at most MAX_POINTS_TOGETHER). Missing lanes repeat the
// first run and are never written back.
// Inlined into the dispatcher below, so each of its builds has its own copy.
template <std::size_t V>
[[gnu::always_inline]] inline void RelaxPack(const PointRun* const* pack, std::size_t n, int sweeps) {
    const std::size_t count = pack[0]->count;
    const PointRun* in[LANES * V];
    for (std::size_t j = 0; j < LANES * V; ++j) in[j] = pack[j < n ? j : 0];
    // Gathered by register shuffles: four floats written one by one and read back as a vector
    // would stall each load on the stores it overlaps.
    auto gather = [&](std::size_t v, auto value) {
        const PointRun* const* r = in + LANES * v;
        return _mm_setr_ps(value(*r[0]), value(*r[1]), value(*r[2]), value(*r[3]));
    };
    Lanes<V> p;
    __m128 rest[V], lastWeight[V];
    for (std::size_t v = 0; v < V; ++v) {
        for (std::size_t i = 0; i < count; ++i) {
            p.x[i][v] = gather(v, [i](const PointRun& r) { return r.points[i].x; });
            p.y[i][v] = gather(v, [i](const PointRun& r) { return r.points[i].y; });
            p.z[i][v] = gather(v, [i](const PointRun& r) { return r.points[i].z; });
        }
        rest[v] = gather(v, [](const PointRun& r) { return r.rest; });
        lastWeight[v] = gather(v, [](const PointRun& r) { return r.endPinned ? 0.0f : 1.0f; });
    }
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const long last = static_cast<long>(count) - 2;
    Staggered(static_cast<long>(count) - 1, sweeps, [&](long i) __attribute__((always_inline)) {
        if (i != 0 && i != last) {
            for (std::size_t v = 0; v < V; ++v) RelaxLanes<true>(p, i, v, rest[v], one, one);
        } else {
            for (std::size_t v = 0; v < V; ++v) {
                RelaxLanes<false>(p, i, v, rest[v], i == 0 ? zero : one, i == last ? lastWeight[v] : one);
            }
        }
    });
    alignas(16) float lane[3][LANES];
    for (std::size_t v = 0; v < V; ++v) {
        for (std::size_t i = 0; i < count; ++i) {
            _mm_store_ps(lane[0], p.x[i][v]);
            _mm_store_ps(lane[1], p.y[i][v]);
            _mm_store_ps(lane[2], p.z[i][v]);
            for (std::size_t j = LANES * v; j < n && j < LANES * (v + 1); ++j) {
                pack[j]->points[i] = glm::vec3(lane[0][j - LANES * v], lane[1][j - LANES * v], lane[2][j - LANES * v]);
            }
        }
    }
}

JETLINE_WIDE_VECTOR_CLONES
void RelaxPack(const PointRun* const* pack, std::size_t n, int sweeps) {
    if (n <= LANES) {
        RelaxPack<1>(pack, n, sweeps);
    } else {
        RelaxPack<2>(pack, n, sweeps);
    }
}
#endif

}  // namespace

void RelaxLengths(glm::vec3* points, std::size_t count, float rest, bool endPinned, int sweeps) {
    if (count < 2 || sweeps < 1) return;
    const long last = static_cast<long>(count) - 2;
    const float lastWeight = endPinned ? 0.0f : 1.0f;
    Staggered(static_cast<long>(count) - 1, sweeps, [&](long i) {
        Relax(points[i], points[i + 1], rest, i == 0 ? 0.0f : 1.0f, i == last ? lastWeight : 1.0f);
    });
}

void RelaxTogether(const PointRun* runs, std::size_t runCount, int sweeps) {
    if (sweeps < 1) return;
#if defined(__SSE2__)
    // Packs of one point count, in the order the runs come; a run joins the first open pack of
    // its count. Few hoses share a frame, so the packs are looked for by a plain scan.
    constexpr std::size_t MAX_PACKS = 8;
    const PointRun* packs[MAX_PACKS][WIDTH];
    std::size_t filled[MAX_PACKS] = {};
    std::size_t open = 0;
    for (std::size_t r = 0; r < runCount; ++r) {
        const PointRun& run = runs[r];
        if (run.count < 2) continue;
        if (run.count > MAX_POINTS_TOGETHER) {
            RelaxLengths(run.points, run.count, run.rest, run.endPinned, sweeps);
            continue;
        }
        std::size_t at = 0;
        while (at < open && packs[at][0]->count != run.count) ++at;
        if (at == open) {
            if (open == MAX_PACKS) {  // as many point counts as packs: make room
                for (std::size_t q = 0; q < open; ++q) RelaxPack(packs[q], filled[q], sweeps);
                open = 0, at = 0;
            }
            filled[open++] = 0;
        }
        packs[at][filled[at]++] = &run;
        if (filled[at] == WIDTH) {  // a full pack goes at once; the last open one takes its slot
            RelaxPack(packs[at], WIDTH, sweeps);
            --open;
            std::copy_n(packs[open], filled[open], packs[at]);
            filled[at] = filled[open];
        }
    }
    for (std::size_t q = 0; q < open; ++q) RelaxPack(packs[q], filled[q], sweeps);
#else
    for (std::size_t r = 0; r < runCount; ++r) {
        RelaxLengths(runs[r].points, runs[r].count, runs[r].rest, runs[r].endPinned, sweeps);
    }
#endif
}

}  // namespace rope
