/** Cutting the chosen area out of a picture after rotating it about its centre. */

export interface PixelArea {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** The size of the box that holds a w × h picture rotated by `degrees`. */
export function rotatedSize(width: number, height: number, degrees: number): { width: number; height: number } {
  const radians = (degrees * Math.PI) / 180;
  const cos = Math.abs(Math.cos(radians));
  const sin = Math.abs(Math.sin(radians));
  // Rounded, so 90° gives exactly h × w rather than h × w plus a rounding hair.
  return { width: Math.round(cos * width + sin * height), height: Math.round(sin * width + cos * height) };
}

export type CanvasFactory = (width: number, height: number) => HTMLCanvasElement;

const browserCanvas: CanvasFactory = (width, height) => {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  return canvas;
};

function context2d(canvas: HTMLCanvasElement): CanvasRenderingContext2D {
  const context = canvas.getContext('2d');
  if (!context) throw new Error('Canvas 2D is not available');
  return context;
}

/**
 * Draws the picture rotated on a canvas as large as its rotated bounding box, copies `area`
 * (in that box's pixels, as the crop dialog reports it) onto a canvas of the area's size and
 * exports it.
 */
export async function cropImage(
  image: CanvasImageSource & { naturalWidth: number; naturalHeight: number },
  area: PixelArea,
  rotation: number,
  outputType = 'image/jpeg',
  quality = 0.92,
  makeCanvas: CanvasFactory = browserCanvas,
): Promise<Blob> {
  const box = rotatedSize(image.naturalWidth, image.naturalHeight, rotation);
  const rotated = makeCanvas(box.width, box.height);
  const ctx = context2d(rotated);
  ctx.translate(box.width / 2, box.height / 2);
  ctx.rotate((rotation * Math.PI) / 180);
  ctx.drawImage(image, -image.naturalWidth / 2, -image.naturalHeight / 2);

  const width = Math.max(1, Math.round(area.width));
  const height = Math.max(1, Math.round(area.height));
  const output = makeCanvas(width, height);
  context2d(output).drawImage(rotated, Math.round(area.x), Math.round(area.y), width, height, 0, 0, width, height);
  return new Promise<Blob>((resolve, reject) => {
    output.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('Canvas toBlob failed'))), outputType, quality);
  });
}

/** Loads a picture from an address. */
export function loadImage(src: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('The picture could not be loaded'));
    image.src = src;
  });
}
