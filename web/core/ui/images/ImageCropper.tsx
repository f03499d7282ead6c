import { KitDialog } from '@/core/ui/compact/kit';
import { useCallback, useState } from 'react';
import Cropper, { type Area } from 'react-easy-crop';
import { cropImage, loadImage } from './cropImage';
import styles from './ImageCropper.module.css';

export interface ImageCropperProps {
  src: string;
  onCrop: (picture: Blob) => void;
  onCancel: () => void;
  outputType?: string;
  quality?: number;
}

const ASPECTS: ReadonlyArray<{ label: string; ratio: number | null }> = [
  { label: 'Free', ratio: null },
  { label: '1 : 1', ratio: 1 },
  { label: '4 : 3', ratio: 4 / 3 },
  { label: '16 : 9', ratio: 16 / 9 },
  { label: '3 : 4', ratio: 3 / 4 },
];

/** The crop dialog: zoom, rotate and a choice of ratios over the picture. */
export function ImageCropper({ src, onCrop, onCancel, outputType = 'image/jpeg', quality = 0.92 }: ImageCropperProps) {
  const [crop, setCrop] = useState({ x: 0, y: 0 });
  const [zoom, setZoom] = useState(1);
  const [rotation, setRotation] = useState(0);
  const [aspectIndex, setAspectIndex] = useState(0);
  // "Free" follows the picture's own shape; the crop frame's size is then set by zooming.
  const [pictureRatio, setPictureRatio] = useState(1);
  const [area, setArea] = useState<Area | null>(null);
  const [working, setWorking] = useState(false);

  const onCropComplete = useCallback((_: Area, pixels: Area) => setArea(pixels), []);

  const save = async () => {
    if (!area || working) return;
    setWorking(true);
    try {
      const image = await loadImage(src);
      onCrop(await cropImage(image, area, rotation, outputType, quality));
    } catch (error) {
      console.error('[ImageCropper] crop failed:', error);
    } finally {
      setWorking(false);
    }
  };

  const ratio = ASPECTS[aspectIndex].ratio ?? pictureRatio;
  return (
    <KitDialog
      className={styles.dialog}
      backdropClassName={styles.overlay}
      labelledBy="image-cropper-title"
      onClose={onCancel}
      outsideCloses
    >
      <header className={styles.header}>
        <h2 id="image-cropper-title">Crop image</h2>
        <button type="button" aria-label="Close" className={styles.close} onClick={onCancel}>
          ✕
        </button>
      </header>
      <div className={styles.area}>
        <Cropper
          image={src}
          crop={crop}
          zoom={zoom}
          rotation={rotation}
          aspect={ratio}
          showGrid
          objectFit="contain"
          onCropChange={setCrop}
          onZoomChange={setZoom}
          onRotationChange={setRotation}
          onCropComplete={onCropComplete}
          onMediaLoaded={({ naturalWidth, naturalHeight }) =>
            naturalHeight && setPictureRatio(naturalWidth / naturalHeight)
          }
        />
      </div>
      <label className={styles.slider}>
        Zoom
        <input
          type="range"
          min={1}
          max={3}
          step={0.01}
          value={zoom}
          onChange={(event) => setZoom(Number(event.target.value))}
        />
      </label>
      <label className={styles.slider}>
        Rotate
        <input
          type="range"
          min={-180}
          max={180}
          step={1}
          value={rotation}
          onChange={(event) => setRotation(Number(event.target.value))}
        />
      </label>
      <div className={styles.ratios} role="group" aria-label="Aspect ratio">
        {ASPECTS.map((aspect, index) => (
          <button
            key={aspect.label}
            type="button"
            aria-pressed={index === aspectIndex}
            className={index === aspectIndex ? styles.chosen : ''}
            onClick={() => setAspectIndex(index)}
          >
            {aspect.label}
          </button>
        ))}
      </div>
      <footer className={styles.actions}>
        <button type="button" onClick={onCancel}>
          Cancel
        </button>
        <button type="button" className={styles.primary} disabled={!area || working} onClick={save}>
          {working ? 'Processing…' : 'Crop & Save'}
        </button>
      </footer>
    </KitDialog>
  );
}
