/**
 * A QR code of `text` as a PNG data address, `size` pixels square (for an <img> or a PDF). The
 * library loads with the first code made.
 */
export async function qrCodeDataUrl(text: string, size = 200): Promise<string> {
  const qrcode = await import('qrcode');
  return qrcode.toDataURL(text, { width: size, margin: 1, errorCorrectionLevel: 'M' });
}
