import type { ReactNode } from 'react';
import { KitField, KitInput, KitRow, KitSelect, KitTextArea } from '@/core/ui/compact/kit';
import {
  CARD_BLEED_LIMITS,
  CARD_SIDE_LIMITS,
  CARD_TEXT_LIMITS,
  CUSTOM_CARD_PRESET,
  ID_CARD_PRESETS,
  cardDimensions,
  presetOf,
  type IdCardSettings,
} from '../utils/cardSettings';
import styles from './CardSizeEditor.module.css';

type BackField = 'showReturnNotice' | 'showGuardian' | 'showSignature' | 'showMedical';

const BACK_OPTIONS: ReadonlyArray<{ field: BackField; label: string; hint: ReactNode }> = [
  {
    field: 'showReturnNotice',
    label: 'Return notice',
    hint: '“If found, please return to” with the school\u2019s address and phone.',
  },
  { field: 'showGuardian', label: 'Guardian contact', hint: 'The first guardian\u2019s name and phone.' },
  {
    field: 'showSignature',
    label: 'Signature and stamp',
    hint: 'From Settings → Branding. Nothing is printed if neither is uploaded.',
  },
  {
    field: 'showMedical',
    label: 'Blood group and genotype',
    hint: 'Sensitive details on a card a child carries. Off unless you turn it on.',
  },
];

export interface CardSizeEditorProps {
  value: IdCardSettings;
  onChange: (next: IdCardSettings) => void;
  disabled?: boolean;
}

/**
 * Edits a card design: its size, orientation and bleed, and what the back shows. Reports the whole
 * record; the number fields keep their text as typed, which the card rules read as numbers.
 */
export function CardSizeEditor({ value, onChange, disabled = false }: CardSizeEditorProps) {
  const set = (patch: Partial<IdCardSettings>) => onChange({ ...value, ...patch });
  const choosePreset = (key: string) => {
    const preset = presetOf(key);
    if (preset?.longMm !== undefined && preset.shortMm !== undefined) {
      set({ preset: key, widthMm: preset.longMm, heightMm: preset.shortMm });
    } else {
      set({ preset: key });
    }
  };
  const size = cardDimensions(value);
  const numberField = (
    label: string,
    field: 'widthMm' | 'heightMm' | 'bleedMm',
    limits: { min: number; max: number },
    step: number,
  ) => (
    <KitField label={label}>
      <KitInput
        type="number"
        min={limits.min}
        max={limits.max}
        step={step}
        value={String(value[field])}
        onChange={(e) => set({ [field]: e.target.value })}
      />
    </KitField>
  );

  return (
    <fieldset className={styles.editor} disabled={disabled}>
      <KitField label="Card size">
        <KitSelect
          value={value.preset}
          onChange={(e) => choosePreset(e.target.value)}
          options={ID_CARD_PRESETS.map((p) => [p.key, p.label] as const)}
        />
      </KitField>
      {value.preset === CUSTOM_CARD_PRESET && (
        <KitRow>
          {numberField('Long side (mm)', 'widthMm', CARD_SIDE_LIMITS, 0.1)}
          {numberField('Short side (mm)', 'heightMm', CARD_SIDE_LIMITS, 0.1)}
        </KitRow>
      )}
      <KitRow>
        <KitField label="Orientation">
          <KitSelect
            value={value.orientation}
            onChange={(e) => set({ orientation: e.target.value })}
            options={[
              ['LANDSCAPE', 'Landscape (wide)'],
              ['PORTRAIT', 'Portrait (tall)'],
            ]}
          />
        </KitField>
        {numberField('Bleed (mm)', 'bleedMm', CARD_BLEED_LIMITS, 0.5)}
      </KitRow>
      <p className={styles.hint} data-testid="card-size-hint">
        The card is {size.widthMm} × {size.heightMm} mm. Bleed is extra colour around the edge that the card maker trims
        off; ask them how much they need (often 3 mm). Leave it at 0 if they don&apos;t ask for any.
      </p>
      <fieldset className={styles.back}>
        <legend className={styles.legend}>On the back</legend>
        <p className={styles.hint}>The QR code is always on the back.</p>
        {BACK_OPTIONS.map(({ field, label, hint }) => (
          <label key={field} className={styles.check}>
            <input type="checkbox" checked={value[field]} onChange={(e) => set({ [field]: e.target.checked })} />
            <span>
              <span className={styles.checkLabel}>{label}</span>
              <span className={styles.hint}>{hint}</span>
            </span>
          </label>
        ))}
      </fieldset>
      <KitField label="Valid until">
        <KitInput
          maxLength={CARD_TEXT_LIMITS.validUntil}
          placeholder="e.g. July 2027. Leave empty to print none."
          value={value.validUntil}
          onChange={(e) => set({ validUntil: e.target.value })}
        />
      </KitField>
      {value.showReturnNotice && (
        <KitField label="Return note">
          <KitTextArea
            rows={2}
            maxLength={CARD_TEXT_LIMITS.returnNote}
            placeholder="Leave empty to print the school's address and phone."
            value={value.returnNote}
            onChange={(e) => set({ returnNote: e.target.value })}
          />
        </KitField>
      )}
    </fieldset>
  );
}
