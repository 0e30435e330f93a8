// Tweens of UI colour, alpha, fill and rectangles, on top of the generic tweens.
#include "engine/UI.h"

namespace engine {

// The lambdas hold the bare pointer, so the graphic has to outlive the calls made to them.
Tween DOColor(Graphic* g, Color end, float duration) {
  return ToColor(g, [g] { return g->color; }, [g](Color c) { g->color = c; }, end, duration);
}

// The getter and setter pass the whole colour, though the caller names an end value for alpha
// alone.
Tween DOFade(Graphic* g, float endAlpha, float duration) {
  return ToAlpha(g, [g] { return g->color; }, [g](Color c) { g->color = c; }, endAlpha, duration);
}

// The setter limits what is stored to 0..1, so an end value of 1.5 leaves the group at 1.
Tween DOFade(CanvasGroup* g, float endAlpha, float duration) {
  return To(g, [g] { return g->alpha; }, [g](float a) { g->alpha = Mathf::Clamp01(a); }, endAlpha, duration);
}

Tween DOFillAmount(Image* img, float end, float duration) {
  return To(img, [img] { return img->fillAmount(); }, [img](float v) { img->SetFillAmount(v); }, end, duration);
}

Tween DOAnchorPos(RectTransform* rt, Vector2 end, float duration) {
  return To(rt, [rt] { return rt->anchoredPosition(); }, [rt](Vector2 v) { rt->SetAnchoredPosition(v); }, end,
            duration);
}

// Reads x again at every write, so a change made to x by other code during the tween is kept.
Tween DOAnchorPosY(RectTransform* rt, float end, float duration) {
  return To(rt, [rt] { return rt->anchoredPosition().y; },
            [rt](float y) { rt->SetAnchoredPosition({rt->anchoredPosition().x, y}); }, end, duration);
}

Tween DOSizeDelta(RectTransform* rt, Vector2 end, float duration) {
  return To(rt, [rt] { return rt->sizeDelta(); }, [rt](Vector2 v) { rt->SetSizeDelta(v); }, end, duration);
}

}  // namespace engine
