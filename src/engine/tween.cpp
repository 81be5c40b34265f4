/*
 * Runs timed animations of node and graphic properties, plain float values and callbacks. Each
 * tween is a list of segments and callbacks on one local timeline, kept in `Tweens` and reached
 * from outside by id, so a handle to an ended tween does nothing. update() hands the frame time to
 * advance(), which uses up the delay, lets endLoop() close finished passes and has playTo() apply
 * the values. Inserting a tween into a sequence moves its contents over and kills it, so easing
 * and delay must be set before that. Ending a tween only sets `killed`; removal from the list
 * comes later.
 */
#include "engine/tween.hpp"

#include "engine/graphics.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"

#include <algorithm>
#include <cmath>

namespace velmora {

// The input is clamped to 0..1, but the result may leave that range: OutBack at 0.5 gives about
// 1.09, so a property runs past its target before settling on it.
float applyEase(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float kPi = 3.14159265358979f;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        // At t = 0 the power is 2^-10, about 0.001 and not 0, so the exponential curves return
        // their end points explicitly; otherwise a tween would miss its exact start or final
        // value.
        case Ease::InExpo: return t <= 0 ? 0.0f : std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo: return t >= 1 ? 1.0f : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

// --- handles ---

TweenHandle& TweenHandle::ease(Ease e) {
    if (auto* t = tweens_ ? tweens_->get(id_) : nullptr) {
        if (t->isSequence) {
            logWarn("an easing curve on a whole sequence is ignored; set it on the tweens inside");
        } else {
            // The curve is kept per segment, because playTo() eases each segment by its own
            // progress, even after it has moved into a sequence.
            for (auto& s : t->segments) s.ease = e;
        }
    }
    return *this;
}
// Resets the remaining delay as well: a waiting tween starts its wait afresh, and one already
// playing holds its position that long. Negative delays count as 0.
TweenHandle& TweenHandle::delay(float seconds) {
    if (auto* t = tweens_ ? tweens_->get(id_) : nullptr) {
        t->delay = std::max(0.0f, seconds);
        t->delayLeft = t->delay;
    }
    return *this;
}
// `count` is the total number of passes: 0 is taken as 1, and a negative count repeats until the
// tween is killed.
TweenHandle& TweenHandle::loops(int count, LoopType type) {
    if (auto* t = tweens_ ? tweens_->get(id_) : nullptr) {
        t->loops = count == 0 ? 1 : count;
        t->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::onComplete(std::function<void()> f) {
    if (auto* t = tweens_ ? tweens_->get(id_) : nullptr) t->onComplete = std::move(f);
    return *this;
}
// Without `complete` the values stay where they are and onComplete is not run. With it, the tween
// jumps to the end of a forward pass, firing callbacks that are still due on the way.
void TweenHandle::kill(bool complete) {
    auto* t = tweens_ ? tweens_->get(id_) : nullptr;
    if (!t) return;
    if (complete) {
        t->delayLeft = 0;
        // One forward pass is forced, so that a yoyo tween on its way back also finishes at its
        // target and not at its start.
        t->loops = 1;
        t->backwards = false;
        tweens_->playTo(*t, t->length);
        // Marked before the callback runs, so a kill() on the same handle from inside it finds no
        // tween and cannot complete it twice.
        t->killed = true;
        if (t->onComplete) {
            auto f = std::move(t->onComplete);
            f();
        }
    }
    t->killed = true;
}
bool TweenHandle::active() const { return tweens_ && tweens_->get(id_) != nullptr; }

// --- sequences ---

SequenceBuilder& SequenceBuilder::insert(float at, TweenHandle h) {
    Tweens* tw = seq_.tweens_;
    auto* seq = tw ? tw->get(seq_.id_) : nullptr;
    auto* part = tw ? tw->get(h.id_) : nullptr;
    if (!seq || !part || part == seq) return *this;
    if (part->loops != 1) logWarn("loops of a tween inside a sequence are ignored");
    // The part's delay becomes part of its position: inserted at 2 with a delay of 0.5, its
    // segments shift by 2.5. This also works for a part that is itself a sequence, since segments
    // and callbacks shift alike.
    double offset = at + part->delay;
    for (auto& s : part->segments) {
        s.start += offset;
        seq->segments.push_back(std::move(s));
    }
    for (auto& c : part->callbacks) seq->callbacks.push_back({c.at + offset, std::move(c.fn)});
    // The part will not reach endLoop() any more, so its onComplete becomes a sequence callback at
    // the moment the part ends.
    if (part->onComplete) seq->callbacks.push_back({offset + part->length, std::move(part->onComplete)});
    lastStart_ = offset;
    part->segments.clear();
    part->callbacks.clear();
    // The emptied part must not play by itself. Its segments now live and die with the sequence,
    // whose owner is the one killOwned() compares.
    part->killed = true;
    tw->recomputeLength(*seq);
    return *this;
}

// The current length is the end of the latest segment or callback, so an appended tween follows
// everything inserted so far, gaps included.
SequenceBuilder& SequenceBuilder::append(TweenHandle h) {
    auto* seq = seq_.tweens_ ? seq_.tweens_->get(seq_.id_) : nullptr;
    return insert(seq ? static_cast<float>(seq->length) : 0.0f, h);
}

// Starts together with the last inserted tween, after that one's delay. insert() moves
// `lastStart_` by the joined tween's own delay, so it is put back to let further joins share the
// same start.
SequenceBuilder& SequenceBuilder::join(TweenHandle h) {
    double start = lastStart_;
    insert(static_cast<float>(start), h);
    lastStart_ = start;
    return *this;
}

// The gap is a segment without begin or apply: it changes no value and only lengthens the
// sequence. `lastStart_` stays, so a join after it still lines up with the last tween.
SequenceBuilder& SequenceBuilder::appendInterval(float seconds) {
    auto* seq = seq_.tweens_ ? seq_.tweens_->get(seq_.id_) : nullptr;
    if (!seq) return *this;
    Tweens::Segment gap;
    gap.start = seq->length;
    gap.duration = std::max(0.0f, seconds);
    gap.ease = Ease::Linear;
    seq->segments.push_back(std::move(gap));
    seq_.tweens_->recomputeLength(*seq);
    return *this;
}

SequenceBuilder& SequenceBuilder::appendCallback(std::function<void()> f) {
    auto* seq = seq_.tweens_ ? seq_.tweens_->get(seq_.id_) : nullptr;
    if (!seq) return *this;
    return insertCallback(static_cast<float>(seq->length), std::move(f));
}

// A callback placed after the last segment lengthens the sequence, so it is still reached.
SequenceBuilder& SequenceBuilder::insertCallback(float at, std::function<void()> f) {
    auto* seq = seq_.tweens_ ? seq_.tweens_->get(seq_.id_) : nullptr;
    if (!seq) return *this;
    seq->callbacks.push_back({at, std::move(f)});
    seq_.tweens_->recomputeLength(*seq);
    return *this;
}

// --- tweens ---

Tweens::Tween* Tweens::get(std::uint32_t id) {
    // A killed tween may still be in the list until the next clean-up, yet counts as gone here.
    for (auto& t : tweens_)
        if (t->id == id) return t->killed ? nullptr : t.get();
    return nullptr;
}
const Tweens::Tween* Tweens::get(std::uint32_t id) const {
    for (const auto& t : tweens_)
        if (t->id == id) return t->killed ? nullptr : t.get();
    return nullptr;
}

// Must follow every change to segments or callbacks: besides the length, it flags the event list
// for rebuilding in the next playTo().
void Tweens::recomputeLength(Tween& t) {
    double len = 0;
    for (const auto& s : t.segments) len = std::max(len, s.start + s.duration);
    for (const auto& c : t.callbacks) len = std::max(len, c.at);
    t.length = len;
    t.eventsDirty = true;
}

TweenHandle Tweens::add(const Node* owner, Segment seg) {
    auto t = std::make_unique<Tween>();
    t->id = nextId_++;
    t->owner = owner;
    seg.duration = std::max(0.0, seg.duration);
    t->segments.push_back(std::move(seg));
    recomputeLength(*t);
    t->created = clock_ ? *clock_ : 0;
    std::uint32_t id = t->id;
    tweens_.push_back(std::move(t));
    return TweenHandle(this, id);
}

inline Color lerp(const Color& a, const Color& b, float f) {
    return {lerp(a.r, b.r, f), lerp(a.g, b.g, f), lerp(a.b, b.b, f), lerp(a.a, b.a, f)};
}

namespace {
// A segment that reads the property's value when it starts and eases it from there to `to`.
template <class Seg, class T, class Target, class Get, class Set>
Seg propertySegment(Target* target, T to, float duration, Get get, Set set) {
    // The start value is shared by both lambdas: begin writes it and apply reads it. Reading it
    // only when the segment starts lets a tween appended after another continue from where that
    // one left the property.
    auto from = std::make_shared<T>();
    Seg s;
    s.duration = duration;
    s.begin = [target, from, get] { *from = (target->*get)(); };
    s.apply = [target, from, to, set](float f) { (target->*set)(lerp(*from, to, f)); };
    return s;
}
}  // namespace

TweenHandle Tweens::move(Node& n, Vec3 to, float duration) {
    return add(&n, propertySegment<Segment>(&n, to, duration, &Node::localPosition, &Node::setLocalPosition));
}

TweenHandle Tweens::moveWorld(Node& n, Vec3 to, float duration) {
    return add(&n, propertySegment<Segment>(&n, to, duration, &Node::position, &Node::setPosition));
}

TweenHandle Tweens::scale(Node& n, Vec3 to, float duration) {
    return add(&n, propertySegment<Segment>(&n, to, duration, &Node::localScale, &Node::setLocalScale));
}

TweenHandle Tweens::rotate(Node& n, Vec3 to, float duration) {
    return add(&n, propertySegment<Segment>(&n, to, duration, &Node::localRotation, &Node::setLocalRotation));
}

TweenHandle Tweens::fade(Node& n, float toAlpha, float duration) {
    return add(&n, propertySegment<Segment>(&n, toAlpha, duration, &Node::alpha, &Node::setAlpha));
}

TweenHandle Tweens::fade(Graphic& g, float toAlpha, float duration) {
    return add(&g.node(), propertySegment<Segment>(&g, toAlpha, duration, &Graphic::alpha, &Graphic::setAlpha));
}

TweenHandle Tweens::color(Graphic& g, Color to, float duration) {
    return add(&g.node(), propertySegment<Segment>(&g, to, duration, &Graphic::color, &Graphic::setColor));
}

// The start is fixed here, so no begin step is needed. With a null owner, killOwned() never
// matches the tween.
TweenHandle Tweens::value(float from, float to, float duration, std::function<void(float)> apply, Node* owner) {
    Segment s;
    s.duration = duration;
    s.apply = [from, to, apply = std::move(apply)](float f) {
        if (apply) apply(lerp(from, to, f));
    };
    return add(owner, std::move(s));
}

SequenceBuilder Tweens::sequence(Node* owner) {
    auto t = std::make_unique<Tween>();
    t->id = nextId_++;
    t->owner = owner;
    t->isSequence = true;
    t->created = clock_ ? *clock_ : 0;
    std::uint32_t id = t->id;
    tweens_.push_back(std::move(t));
    return SequenceBuilder(TweenHandle(this, id));
}

// Sorts by time, then by kind: 0 is an end, 1 a callback, 2 a start. With A over 0..1, a callback
// at 1 and B over 1..2, A sets its final value first, the callback sees it, and B then reads it as
// its start.
void Tweens::buildEvents(Tween& t) {
    t.events.clear();
    for (std::size_t i = 0; i < t.segments.size(); ++i) {
        t.events.push_back({t.segments[i].start, 2, i});
        t.events.push_back({t.segments[i].start + t.segments[i].duration, 0, i});
    }
    for (std::size_t i = 0; i < t.callbacks.size(); ++i) t.events.push_back({t.callbacks[i].at, 1, i});
    std::stable_sort(t.events.begin(), t.events.end(), [](const auto& a, const auto& b) {
        if (a.at != b.at) return a.at < b.at;
        return a.kind < b.kind;
    });
    // A part that starts and ends at the same moment must start before it ends.
    for (std::size_t i = 0; i + 1 < t.events.size(); ++i) {
        auto& a = t.events[i];
        auto& b = t.events[i + 1];
        if (a.kind == 0 && b.kind == 2 && a.index == b.index && a.at == b.at) std::swap(a, b);
    }
    // Starting over is harmless in mid-play: the begun, finished and fired flags make playTo()
    // pass over events it has already handled.
    t.nextEvent = 0;
    t.eventsDirty = false;
}

void Tweens::playTo(Tween& t, double local) {
    if (t.eventsDirty) buildEvents(t);
    // A backward pass mirrors the time and skips the event list, so callbacks fire on forward
    // passes only. With length 2 and local time 0.5, `back` is 1.5, and a segment over 1..2 is at
    // half progress.
    if (t.backwards) {
        double back = t.length - local;
        for (auto it = t.segments.rbegin(); it != t.segments.rend(); ++it) {
            auto& s = *it;
            if (!s.apply) continue;
            float p = s.duration > 0 ? static_cast<float>((back - s.start) / s.duration)
                                     : (back >= s.start ? 1.f : 0.f);
            s.apply(applyEase(s.ease, std::clamp(p, 0.0f, 1.0f)));
        }
        return;
    }
    while (t.nextEvent < t.events.size() && t.events[t.nextEvent].at <= local) {
        auto ev = t.events[t.nextEvent++];
        if (ev.kind == 2) {
            auto& s = t.segments[ev.index];
            if (!s.begun) {
                s.begun = true;
                if (s.begin) s.begin();
            }
        } else if (ev.kind == 0) {
            auto& s = t.segments[ev.index];
            if (!s.finished) {
                s.finished = true;
                // The end event applies exactly 1, so a frame that jumps past the end still lands
                // on the final value.
                if (s.apply) s.apply(applyEase(s.ease, 1.0f));
            }
        } else {
            auto& c = t.callbacks[ev.index];
            if (!c.fired) {
                c.fired = true;
                if (c.fn) {
                    auto fn = c.fn;  // the callback may add to this very sequence
                    fn();
                }
            }
        }
        // A callback may have killed this tween; no later event or value may be applied then.
        if (t.killed) return;
    }
    for (auto& s : t.segments) {
        if (!s.begun || s.finished || !s.apply) continue;
        float p = s.duration > 0 ? static_cast<float>((local - s.start) / s.duration) : 1.0f;
        s.apply(applyEase(s.ease, std::clamp(p, 0.0f, 1.0f)));
    }
}

// `begun` stays set on purpose: the start values are read once, so each repeat runs from the same
// start and not from where the last pass ended.
void Tweens::resetLoop(Tween& t) {
    for (auto& s : t.segments) s.finished = false;
    for (auto& c : t.callbacks) c.fired = false;
    t.nextEvent = 0;
}

void Tweens::endLoop(Tween& t) {
    playTo(t, t.length);
    if (t.killed) return;
    ++t.loopsDone;
    if (t.loops < 0 || t.loopsDone < t.loops) {
        // The overshoot carries into the next pass: length 1 at position 1.25 continues at 0.25,
        // so loops do not drift with the frame rate.
        t.pos -= t.length;
        if (t.loopType == LoopType::Yoyo) t.backwards = !t.backwards;
        resetLoop(t);
        return;
    }
    t.killed = true;
    if (t.onComplete) {
        auto f = std::move(t.onComplete);
        f();
    }
}

void Tweens::advance(Tween& t, double dt) {
    if (t.fresh) {
        // The first update counts from the moment the tween was made.
        t.fresh = false;
        dt = clock_ ? std::max(0.0, ticksToSeconds(*clock_ - t.created)) : 0.0;
    }
    // Only the time left after the delay moves the tween: 0.1 s of delay and a step of 0.25 s
    // advance it by 0.15 s. The tiny threshold absorbs rounding remains.
    if (t.delayLeft > 0) {
        double used = std::min(t.delayLeft, dt);
        t.delayLeft -= used;
        dt -= used;
        if (t.delayLeft > 1e-12) return;
        t.delayLeft = 0;
    }
    t.pos += dt;
    if (t.length <= 0) {
        // Nothing but callbacks at time 0: run once and end, whatever the loop count.
        t.loops = 1;
        endLoop(t);
        return;
    }
    int guard = 0;
    while (!t.killed && t.pos >= t.length) {
        endLoop(t);
        if (++guard > 10000) {  // a very long jump over a very short looping tween
            t.pos = std::fmod(t.pos, t.length);
            break;
        }
    }
    if (!t.killed) playTo(t, t.pos);
}

void Tweens::update(double dt) {
    // While this is set, killOwned() and killAll() only mark tweens, because callbacks can call
    // them while the loop below still uses the list.
    updating_ = true;
    // Tweens added by callbacks during this update start on the next one.
    std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        if (t->killed) continue;
        if (t->isSequence && t->fresh && t->segments.empty() && t->callbacks.empty()) continue;  // being built
        advance(*t, dt);
    }
    updating_ = false;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->killed; }),
                  tweens_.end());
}

// Ends the tweens without running onComplete or moving values to their targets.
void Tweens::killOwned(const Node& owner) {
    for (auto& t : tweens_)
        if (t->owner == &owner) t->killed = true;
    if (!updating_)
        tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->killed; }),
                      tweens_.end());
}

void Tweens::killAll() {
    for (auto& t : tweens_) t->killed = true;
    if (!updating_) tweens_.clear();
}

std::size_t Tweens::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed; }));
}

// Seconds until the nearest start, end, callback or end of delay, never below 0, and empty when
// nothing is live. At position 0.5 with the next event at 1.25 it gives 0.75. A backward pass
// reports only its end, as it uses no events.
std::optional<double> Tweens::nextEvent() const {
    std::optional<double> best;
    auto consider = [&](double v) {
        if (v < 0) v = 0;
        if (!best || v < *best) best = v;
    };
    for (const auto& tp : tweens_) {
        const Tween& t = *tp;
        if (t.killed) continue;
        if (t.fresh) {
            consider(0);
            continue;
        }
        if (t.delayLeft > 0) {
            consider(t.delayLeft);
            continue;
        }
        consider(t.length - t.pos);
        if (!t.backwards && !t.eventsDirty && t.nextEvent < t.events.size()) consider(t.events[t.nextEvent].at - t.pos);
        if (t.eventsDirty) consider(0);
    }
    return best;
}

}  // namespace velmora
