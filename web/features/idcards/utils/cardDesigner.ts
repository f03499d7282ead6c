/**
 * The card designer's rules: whether the working design differs from the school's default, what
 * each download is called and what the dialog says while it works.
 */
import { toCardSettingsInput, type IdCardSettings } from './cardSettings';
import { cardFileSlugs, isStaffCard, type IdCard } from './cardText';

export type CardDownload = 'pdf' | 'sheets' | 'images';

export type SideFilter = 'both' | 'front' | 'back';

export const SIDE_FILTERS: ReadonlyArray<readonly [SideFilter, string]> = [
  ['both', 'Front and back'],
  ['front', 'Front'],
  ['back', 'Back'],
];

/** The working copy differs from the default when what saving it would send differs. */
export function settingsChanged(working: IdCardSettings, saved: IdCardSettings): boolean {
  return JSON.stringify(toCardSettingsInput(working)) !== JSON.stringify(toCardSettingsInput(saved));
}

const ENDINGS: Record<CardDownload, string> = { pdf: '.pdf', sheets: '-a4.pdf', images: '-png.zip' };

/** "student-id-cards-10-a4.pdf" for several cards, "staff-id-card-Ada-Obi.pdf" for one staff card. */
export function cardDownloadName(cards: readonly IdCard[], download: CardDownload): string {
  const staff = cards.length > 0 && cards.every(isStaffCard);
  const stem =
    cards.length === 1
      ? `${staff ? 'staff-' : ''}id-card-${cardFileSlugs(cards)[0]}`
      : `${staff ? 'staff' : 'student'}-id-cards-${cards.length}`;
  return `${stem}${ENDINGS[download]}`;
}

export const DOWNLOAD_BUSY: Record<CardDownload, string> = {
  pdf: 'Preparing the card PDF…',
  sheets: 'Preparing the A4 sheets…',
  images: 'Drawing images…',
};

export const drawingProgress = (done: number, total: number) => `Drawing images… ${done} of ${total}`;

export const DOWNLOADS_NOTE =
  'Card PDF: one page per side at the exact card size, for a card maker. A4 sheets: cut lines, backs mirrored for double-sided printing. Images: 300 dpi PNG.';

export const SETTINGS_FAILED_NOTE =
  "The school's saved card settings could not be loaded, so the standard card is shown. ";

/** The lines a dialog opened offline shows about where its design and pictures come from. */
export function offlineNotes(fromThisComputer: boolean): string[] {
  return [
    'You are offline.',
    fromThisComputer
      ? 'The card settings are the ones saved on this computer.'
      : 'No card settings are saved on this computer, so the standard card is shown.',
    'A picture that was never saved here is left off the card.',
  ];
}

/** Wait before drawing, so the busy text paints first. */
export const PAINT_DELAY_MS = 30;
/** The preview waits this long after the last change before drawing again. */
export const PREVIEW_DELAY_MS = 300;
export const PREVIEW_DPI = 220;
export const IMAGE_DPI = 300;
/** The longer side of the card shown, bleed included, in pixels. */
export const PREVIEW_LONG_SIDE_PX = 340;
