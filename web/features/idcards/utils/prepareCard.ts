import { qrCodeDataUrl } from '@/core/ui/images/qrCode';
import { PHOTO_OPTIONS, cachedImage, photoKey } from './cardCache';
import { isStaffCard, type IdCard } from './cardText';

/** The QR code printed on the back: large enough to stay sharp at any card size. */
export const CARD_QR_PIXELS = 600;

/** A card with its photograph (from the cache when it can be) and the QR code of its card code. */
export async function prepareCard(card: IdCard): Promise<IdCard> {
  const [photo, qr] = await Promise.all([
    cachedImage(card.image, PHOTO_OPTIONS, photoKey(card, isStaffCard(card) ? 'staff' : 'student')),
    card.cardText ? qrCodeDataUrl(card.cardText, CARD_QR_PIXELS) : Promise.resolve(null),
  ]);
  return { ...card, photo, qr };
}
