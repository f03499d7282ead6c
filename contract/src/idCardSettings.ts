/**
 * The school's default ID-card design: the record, its defaults, the sizes it may take and the rules
 * that turn it into card dimensions. The page's settings and card designer and the stand-in's save
 * check a record with the same `validateCardSettings`, so a size the page refuses is refused by the
 * server too. Plain functions only (no imports).
 */

export type CardOrientation = 'LANDSCAPE' | 'PORTRAIT';

/**
 * One school's card design. The sizes and the bleed may hold the text of a number field while an
 * editor has it; `toCardSettingsInput` turns them into numbers before anything is sent.
 */
export interface IdCardSettings {
  preset: string;
  /** The long side in millimetres; used only for "CUSTOM". */
  widthMm: number | string;
  /** The short side in millimetres; used only for "CUSTOM". */
  heightMm: number | string;
  orientation: CardOrientation | string;
  bleedMm: number | string;
  showGuardian: boolean;
  showMedical: boolean;
  showSignature: boolean;
  showReturnNotice: boolean;
  validUntil: string;
  returnNote: string;
}

/** What `UpdateIdCardSettings` sends: the same fields, the sizes as numbers. */
export interface IdCardSettingsInput extends IdCardSettings {
  widthMm: number;
  heightMm: number;
  bleedMm: number;
}

export interface CardPreset {
  key: string;
  label: string;
  /** Long and short side in millimetres; absent for "CUSTOM", which uses the record's own. */
  longMm?: number;
  shortMm?: number;
}

export const CUSTOM_CARD_PRESET = 'CUSTOM';

export const ID_CARD_PRESETS: readonly CardPreset[] = Object.freeze([
  { key: 'CR80', label: 'Standard card (CR80) 85.6 × 54 mm', longMm: 85.6, shortMm: 54 },
  { key: 'CR79', label: 'CR79 83.9 × 51 mm', longMm: 83.9, shortMm: 51 },
  { key: 'CR100', label: 'Large card (CR100) 98.5 × 67 mm', longMm: 98.5, shortMm: 67 },
  { key: CUSTOM_CARD_PRESET, label: 'Custom size' },
]);

export const CARD_ORIENTATIONS: readonly CardOrientation[] = Object.freeze(['LANDSCAPE', 'PORTRAIT'] as const);

export const CARD_SIDE_LIMITS = Object.freeze({ min: 40, max: 150 });
export const CARD_BLEED_LIMITS = Object.freeze({ min: 0, max: 5 });
export const CARD_TEXT_LIMITS = Object.freeze({ validUntil: 40, returnNote: 200 });

export const DEFAULT_ID_CARD_SETTINGS: Readonly<IdCardSettings> = Object.freeze({
  preset: 'CR80',
  widthMm: 85.6,
  heightMm: 54,
  orientation: 'LANDSCAPE',
  bleedMm: 0,
  showGuardian: true,
  showMedical: false,
  showSignature: true,
  showReturnNotice: true,
  validUntil: '',
  returnNote: '',
});

/** The eleven fields of a card design, in the order the server's type lists them. */
export const ID_CARD_SETTINGS_FIELDS = Object.freeze(
  Object.keys(DEFAULT_ID_CARD_SETTINGS) as Array<keyof IdCardSettings>,
);

/** Card dimensions in millimetres, without the bleed: the horizontal and vertical size of the card. */
export interface CardDimensions {
  widthMm: number;
  heightMm: number;
  bleedMm: number;
  portrait: boolean;
}

/** A record with exactly the eleven fields, each from `settings` unless null or missing. */
export function withCardDefaults(settings: unknown): IdCardSettings {
  const given = settings && typeof settings === 'object' ? (settings as Record<string, unknown>) : {};
  const out = { ...DEFAULT_ID_CARD_SETTINGS } as Record<string, unknown>;
  for (const field of ID_CARD_SETTINGS_FIELDS) {
    const value = given[field];
    if (value !== null && value !== undefined) out[field] = value;
  }
  return out as unknown as IdCardSettings;
}

/** A number field's value as a number: an empty text is 0, and what is no number at all is NaN. */
function numberOf(value: unknown): number {
  if (typeof value === 'number') return value;
  if (typeof value === 'string') return Number(value);
  return NaN;
}

const clamp = (value: number, min: number, max: number) => Math.min(max, Math.max(min, value));

function sideOf(value: unknown, fallback: number): number {
  const n = numberOf(value);
  return Number.isFinite(n) ? clamp(n, CARD_SIDE_LIMITS.min, CARD_SIDE_LIMITS.max) : fallback;
}

export function presetOf(key: unknown): CardPreset | undefined {
  return ID_CARD_PRESETS.find((p) => p.key === key);
}

/** The card's size for drawing: a preset's own sides, else the record's, always within the limits. */
export function cardDimensions(settings: Partial<IdCardSettings> | null | undefined): CardDimensions {
  const s = settings ?? {};
  const preset = presetOf(s.preset);
  const hasSizes = preset?.longMm !== undefined && preset.shortMm !== undefined;
  const a = sideOf(hasSizes ? preset.longMm : s.widthMm, DEFAULT_ID_CARD_SETTINGS.widthMm as number);
  const b = sideOf(hasSizes ? preset.shortMm : s.heightMm, DEFAULT_ID_CARD_SETTINGS.heightMm as number);
  const long = Math.max(a, b);
  const short = Math.min(a, b);
  const portrait = s.orientation === 'PORTRAIT';
  const bleed = numberOf(s.bleedMm);
  return {
    widthMm: portrait ? short : long,
    heightMm: portrait ? long : short,
    bleedMm: Number.isFinite(bleed) ? clamp(bleed, CARD_BLEED_LIMITS.min, CARD_BLEED_LIMITS.max) : 0,
    portrait,
  };
}

const within = (value: unknown, limits: { min: number; max: number }) => {
  const n = numberOf(value);
  return Number.isFinite(n) && n >= limits.min && n <= limits.max;
};

/** The first thing wrong with a design's sizes, as the message a person reads; null when none. */
export function validateCardSettings(settings: Partial<IdCardSettings> | null | undefined): string | null {
  const s = settings ?? {};
  if (s.preset === CUSTOM_CARD_PRESET) {
    const { min, max } = CARD_SIDE_LIMITS;
    if (!within(s.widthMm, CARD_SIDE_LIMITS)) return `Width must be between ${min} and ${max} mm.`;
    if (!within(s.heightMm, CARD_SIDE_LIMITS)) return `Height must be between ${min} and ${max} mm.`;
  }
  if (!within(s.bleedMm, CARD_BLEED_LIMITS)) {
    return `Bleed must be between ${CARD_BLEED_LIMITS.min} and ${CARD_BLEED_LIMITS.max} mm.`;
  }
  return null;
}

/** The record `UpdateIdCardSettings` sends: the defaults filled in and the sizes as numbers. */
export function toCardSettingsInput(settings: unknown): IdCardSettingsInput {
  const full = withCardDefaults(settings);
  return {
    ...full,
    widthMm: numberOf(full.widthMm),
    heightMm: numberOf(full.heightMm),
    bleedMm: numberOf(full.bleedMm),
  };
}

/** Millimetres in PDF points (72 to the inch). */
export function mmToPt(mm: number): number {
  return (mm * 72) / 25.4;
}
