#pragma once
// Tweens: moves, scales, fades and rotations of objects, number tweens, and sequences of them with
// intervals and callbacks; delays, loops (restart or back and forth) and easing curves.
//
//   auto& tw = engine.tweens();
//   tw.move(node, {0, 2, 0}, 0.5f).ease(Ease::OutExpo).onComplete([&] { ... });
//   tw.sequence(node)
//       .append(tw.fade(node, 1, 0.3f))
//       .appendInterval(1.0f)
//       .append(tw.fade(node, 0, 0.5f))
//       .appendCallback([&] { node.destroy(); });
//
// A tween's time starts when it is created; it takes its start value from its target in the first
// frame it plays (the frame it was created in, or the next one when created between frames). It belongs to its target's
// object and dies with it (without its completion callback).

#include "engine/math.hpp"
#include "engine/time.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {

class Node;
class Graphic;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    OutBack,
};
// The eased fraction for a share t (0..1) of the time. InExpo: 2^(10 (t - 1)); OutExpo: 1 - 2^(-10 t).
float applyEase(Ease e, float t);

enum class LoopType { Restart, Yoyo };

class Tweens;

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle& ease(Ease e);
    TweenHandle& delay(float seconds);
    // -1 loops for ever.
    TweenHandle& loops(int count, LoopType type = LoopType::Restart);
    TweenHandle& onComplete(std::function<void()> f);
    // Stops the tween; with complete it first jumps to its end (and runs its completion callback).
    void kill(bool complete = false);
    bool active() const;
    std::uint32_t id() const { return id_; }

private:
    friend class Tweens;
    friend class SequenceBuilder;
    TweenHandle(Tweens* t, std::uint32_t id) : tweens_(t), id_(id) {}
    Tweens* tweens_ = nullptr;
    std::uint32_t id_ = 0;
};

class SequenceBuilder {
public:
    // Adds a tween after everything added so far (it leaves the running tweens and plays in the sequence).
    SequenceBuilder& append(TweenHandle t);
    // Plays alongside the last appended tween.
    SequenceBuilder& join(TweenHandle t);
    SequenceBuilder& insert(float at, TweenHandle t);
    SequenceBuilder& appendInterval(float seconds);
    SequenceBuilder& appendCallback(std::function<void()> f);
    SequenceBuilder& insertCallback(float at, std::function<void()> f);
    TweenHandle handle() const { return seq_; }
    // Pass-throughs to the sequence as a whole.
    SequenceBuilder& delay(float s) {
        seq_.delay(s);
        return *this;
    }
    SequenceBuilder& loops(int n, LoopType t = LoopType::Restart) {
        seq_.loops(n, t);
        return *this;
    }
    SequenceBuilder& onComplete(std::function<void()> f) {
        seq_.onComplete(std::move(f));
        return *this;
    }

private:
    friend class Tweens;
    explicit SequenceBuilder(TweenHandle seq) : seq_(seq) {}
    TweenHandle seq_;
    double lastStart_ = 0;
};

class Tweens {
public:
    // `clock` is the engine's frame time: a tween's time starts when it is created.
    explicit Tweens(const Ticks* clock = nullptr) : clock_(clock) {}
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    TweenHandle move(Node& n, Vec3 to, float duration);       // local position
    TweenHandle moveWorld(Node& n, Vec3 to, float duration);  // world position
    TweenHandle scale(Node& n, Vec3 to, float duration);
    TweenHandle rotate(Node& n, Vec3 to, float duration);      // local angles
    TweenHandle fade(Node& n, float toAlpha, float duration);  // the object's tint: the whole subtree
    TweenHandle fade(Graphic& g, float toAlpha, float duration);
    TweenHandle color(Graphic& g, Color to, float duration);
    // A number from `from` to `to`, given to `apply` every frame; owned by `owner` when given.
    TweenHandle value(float from, float to, float duration, std::function<void(float)> apply, Node* owner = nullptr);
    SequenceBuilder sequence(Node* owner = nullptr);

    void update(double dt);
    void killOwned(const Node& owner);
    void killAll();
    std::size_t activeCount() const;
    // Time from now to the next moment a tween starts or ends a part, or calls back (for the clock's jumps).
    std::optional<double> nextEvent() const;

private:
    friend class TweenHandle;
    friend class SequenceBuilder;
    struct Segment {
        double start = 0, duration = 0;
        Ease ease = Ease::OutQuad;
        std::function<void()> begin;
        std::function<void(float)> apply;
        bool begun = false, finished = false;
    };
    struct Callback {
        double at;
        std::function<void()> fn;
        bool fired = false;
    };
    struct Tween {
        std::uint32_t id = 0;
        const Node* owner = nullptr;
        std::vector<Segment> segments;
        std::vector<Callback> callbacks;
        double delay = 0, elapsed = 0, length = 0;
        int loops = 1, loopsDone = 0;
        LoopType loopType = LoopType::Restart;
        bool backwards = false;
        bool killed = false;
        bool isSequence = false;
        bool fresh = true;
        bool eventsDirty = true;
        double delayLeft = 0, pos = 0;
        Ticks created = 0;
        std::function<void()> onComplete;
        struct Event {
            double at;
            int kind;  // 0 = part ends, 1 = callback, 2 = part starts (the order of equal times)
            std::size_t index;
        };
        std::vector<Event> events;
        std::size_t nextEvent = 0;
    };
    Tween* get(std::uint32_t id);
    const Tween* get(std::uint32_t id) const;
    TweenHandle add(const Node* owner, Segment seg);
    void advance(Tween& t, double dt);
    void playTo(Tween& t, double local);
    void endLoop(Tween& t);
    void recomputeLength(Tween& t);
    void buildEvents(Tween& t);
    void resetLoop(Tween& t);

    std::vector<std::unique_ptr<Tween>> tweens_;
    std::uint32_t nextId_ = 1;
    bool updating_ = false;
    const Ticks* clock_ = nullptr;
};

}  // namespace velmora
