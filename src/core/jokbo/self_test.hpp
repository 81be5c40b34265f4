#pragma once
// The evaluator's check of itself in debug builds: every path the processor has is run against the
// plain path on a fixed set of hands (every class, the wheel, two sets, seven cards of one suit,
// and hands dealt from a fixed generator). A disagreement writes the path and the hand to standard
// error and stops the program: it would otherwise decide showdowns wrongly without a sign.
namespace velmora::jokbo_impl {

#ifndef NDEBUG
// The paths that write lists (bit instructions, vector lanes); run when the program starts.
void checkListPaths();
// The paths that read the key tables (vector batches, best fives side by side); run the first time
// one of them is taken, once the tables exist.
void checkKeyPaths();
inline void checkKeyPathsOnce() {
    static const bool checked = (checkKeyPaths(), true);
    (void)checked;
}
#else
inline void checkKeyPathsOnce() {}
#endif

}  // namespace velmora::jokbo_impl
