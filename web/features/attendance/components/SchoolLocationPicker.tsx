import { useState } from 'react';
import { getCurrentLocation } from '@/features/structure';
import { KitButton, KitField, KitInput, kitStyles } from '@/core/ui/compact/kit';
import { LocationMap, type MapPoint } from '@/core/ui/maps/LocationMap';
import type { SchoolLocation } from '../utils/attendanceSetupForm';
import { accuracyNote, DEFAULT_MAP_CENTER, editCoordinate } from '../utils/schoolLocation';
import styles from './CheckInPanels.module.css';

export interface SchoolLocationPickerProps {
  value: SchoolLocation | null;
  onChange: (location: SchoolLocation) => void;
  height?: number;
}

const pointOf = (value: SchoolLocation | null): MapPoint | null =>
  value && typeof value.latitude === 'number' && typeof value.longitude === 'number'
    ? { latitude: value.latitude, longitude: value.longitude }
    : null;

type Located = { text: string; coarse: boolean } | { error: string };

/** The map on which the school's location is set: a click, a dragged pin, the computer's position or typed figures. */
export function SchoolLocationPicker({ value, onChange, height = 260 }: SchoolLocationPickerProps) {
  // The map opens on the value once; later values move the pin, not the map.
  const [opening] = useState(() => pointOf(value));
  const [flyTo, setFlyTo] = useState<(MapPoint & { zoom: number }) | null>(null);
  const [locating, setLocating] = useState(false);
  const [located, setLocated] = useState<Located | null>(null);
  const hasService = typeof navigator !== 'undefined' && !!navigator.geolocation;

  const locate = async () => {
    setLocating(true);
    const result = await getCurrentLocation({ timeout: 10_000 });
    setLocating(false);
    if (!result.location) return setLocated({ error: result.error || "Couldn't get your current location." });
    const { latitude, longitude, accuracy } = result.location;
    onChange({ latitude, longitude });
    setFlyTo({ latitude, longitude, zoom: 17 });
    setLocated(accuracy === undefined ? null : accuracyNote(accuracy));
  };

  const field = (name: keyof SchoolLocation, label: string, min: number, max: number) => (
    <KitField label={label}>
      <KitInput
        type="number"
        step="any"
        min={min}
        max={max}
        value={value?.[name] ?? ''}
        onChange={(event) => onChange(editCoordinate(value, name, event.target.value))}
      />
    </KitField>
  );

  return (
    <div className={styles.picker}>
      <LocationMap
        center={opening ?? DEFAULT_MAP_CENTER}
        zoom={opening ? 17 : 6}
        marker={pointOf(value)}
        onPick={onChange}
        flyTo={flyTo}
        height={height}
      />
      <div className={styles.row}>
        {hasService ? (
          <KitButton kind="ghost" onClick={() => void locate()} disabled={locating}>
            {locating ? 'Locating…' : 'Use my current location'}
          </KitButton>
        ) : (
          <span className={kitStyles.hint}>Geolocation isn't available in this environment.</span>
        )}
        {located && 'error' in located && (
          <span role="alert" style={{ color: '#c0392b' }}>
            {located.error}
          </span>
        )}
        {located && 'text' in located && (
          <span role="status" style={{ color: located.coarse ? '#c0392b' : '#2e7d32' }}>
            {located.text}
          </span>
        )}
      </div>
      <div className={styles.row}>
        {field('latitude', 'Latitude', -90, 90)}
        {field('longitude', 'Longitude', -180, 180)}
      </div>
      <p className={kitStyles.hint}>
        Click the map or drag the pin to set your school's location, or type exact coordinates.
      </p>
    </div>
  );
}
