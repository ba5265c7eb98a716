#pragma once

#include "platform/core/Rect.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "raster/DIBCanvas.h"
#include "sprites/FrameDamage.h"

#include <cstdint>
#include <vector>

namespace nivora {

// What is drawn into the backdrop over the picture, such as snow that has landed. The
// backdrop asks for all of it when it stretches the picture anew; between stretches the
// layer draws what changed itself, into the frame and the backdrop's copy.
class TBackdropLayer {
public:
    virtual ~TBackdropLayer() = default;
    // All of the layer over the picture just stretched into Dib.
    virtual void PaintWhole(TDIBCanvas& Dib) = 0;
    // The backdrop it was added to goes; a layer that goes first removes itself.
    virtual void BackdropGone() = 0;
};

// A picture stretched over a whole frame as its background. The picture stays the same from
// frame to frame, so it is stretched once per picture, frame size and format, and every
// frame gets a copy of that: a copy costs a fraction of a stretch.
class TSceneBackdrop {
public:
    TSceneBackdrop() = default;
    ~TSceneBackdrop();
    TSceneBackdrop(const TSceneBackdrop&) = delete;
    TSceneBackdrop& operator=(const TSceneBackdrop&) = delete;

    // Draws Picture stretched over each area (over Canvas's clip rectangle when there are
    // none), every other pixel black: the whole frame, so the surface need not blank it
    // first. Dib lies over Canvas's pixels. With Damage (the frame's, of Dib's size) and the
    // stretch still good, only the parts it names are put back; when more is drawn, the
    // window is told to take the whole frame.
    void Draw(TCanvas& Canvas, TDIBCanvas& Dib, const TBitmap& Picture,
              TFrameDamage* Damage = nullptr);
    // Rectangles in the frame's coordinates that each show the whole picture (one for each
    // monitor); later ones are drawn over earlier ones.
    void SetAreas(std::vector<TRect> Areas);
    const std::vector<TRect>& Areas() const { return FAreas; }
    // The picture changed in place: the next Draw stretches it again.
    void Invalidate() { FStretched.clear(); }

    // Layers drawn over the picture, in order; not owned. A change draws the backdrop anew.
    void AddLayer(TBackdropLayer* Layer);
    void RemoveLayer(TBackdropLayer* Layer);
    // Whether the copies below are of Dib's frame, as the last Draw left them.
    bool Holds(const TDIBCanvas& Dib) const;
    // The backdrop as the next step puts it back (the picture with its layers), and the
    // picture alone, in Dib's layout; only while Holds(Dib).
    TRowView Composed(const TDIBCanvas& Dib) { return Over(FStretched, Dib); }
    TRowView PictureOnly(const TDIBCanvas& Dib) { return Over(FPicture, Dib); }

private:
    static TRowView Over(std::vector<uint8_t>& Copy, const TDIBCanvas& Dib);
    // The stretched copy over Rects of Dib, which must hold the frame the copy was taken of.
    void Restore(TDIBCanvas& Dib, const std::vector<TRect>& Rects);

    struct TKey {
        const TBitmap* Picture = nullptr;
        const uint8_t* PictureBits = nullptr;
        int32_t PictureWidth = 0;
        int32_t PictureHeight = 0;
        TPixelFormat PictureFormat = pfDevice;
        int32_t Width = 0;
        int32_t Height = 0;
        TBitDepth Depth = bd8;
        bool BottomUp = false;
        TRect Clip;
        bool operator==(const TKey&) const = default;
    };

    std::vector<TRect> FAreas;
    TKey FKey;
    std::vector<uint8_t> FStretched;
    // The stretched picture without its layers, kept only while there are layers.
    std::vector<uint8_t> FPicture;
    std::vector<TBackdropLayer*> FLayers;
};

} // namespace nivora
