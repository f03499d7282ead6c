import { mdiArrowRight, mdiFormatListBulleted } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useNavigate } from 'react-router-dom';
import type { AnalyticsTile as Tile } from '@/core/data/analytics/schoolAnalytics';
import styles from './Analytics.module.css';

export interface AnalyticsTileProps {
  tile: Tile;
  /** Receives the key of the detail table the tile opens. */
  onOpen?: (detail: string) => void;
}

/** One figure: its value, label and hint, coloured by tone; opens its records or its screen. */
export function AnalyticsTile({ tile, onOpen }: AnalyticsTileProps) {
  const navigate = useNavigate();
  const className = `${styles.tile} ${tile.tone ? styles[tile.tone] : ''}`;
  const body = (icon?: string) => (
    <>
      <span className={styles.tileValue}>
        {tile.value}
        {icon && <Icon path={icon} size={0.6} aria-hidden />}
      </span>
      <span className={styles.tileLabel}>{tile.label}</span>
      {tile.hint && <span className={styles.tileHint}>{tile.hint}</span>}
    </>
  );
  if (tile.detail && onOpen)
    return (
      <button
        type="button"
        className={className}
        data-tile={tile.label}
        title="Show the records"
        onClick={() => onOpen(tile.detail!)}
      >
        {body(mdiFormatListBulleted)}
      </button>
    );
  if (tile.to)
    return (
      <button
        type="button"
        className={className}
        data-tile={tile.label}
        title="Open"
        onClick={() => navigate(tile.to!)}
      >
        {body(mdiArrowRight)}
      </button>
    );
  return (
    <div className={className} data-tile={tile.label}>
      {body()}
    </div>
  );
}
