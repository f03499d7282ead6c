import { lazyPart } from '../kit/lazyPart';
import styles from './RouteMap.module.css';

/** A reported position. */
export interface RoutePosition {
  latitude: number;
  longitude: number;
  description?: string;
}

/** A pin on a route map, with what its popup says. */
export interface RouteMarker {
  id: string;
  label: string;
  sublabel?: string;
  position: RoutePosition;
  /** Drawn as under way rather than parked. */
  moving?: boolean;
  timestamp?: string | null;
  /** The popup's "Open vehicle" action; none without it. */
  onOpen?: () => void;
}

export interface RouteMapProps {
  markers?: readonly RouteMarker[];
  /** Positions in travel order, drawn as a line when there are two or more. */
  trail?: readonly RoutePosition[];
  /** Height in pixels; the map takes its container's width. */
  height?: number;
}

/**
 * Pins and a travelled line on a map, framed to show them all; nothing is drawn without a point.
 * Leaflet loads with the first one shown.
 */
export const RouteMap = lazyPart(() => import('./LeafletRouteMap'), 'Loading the map…');

/** What the two kinds of pin mean, drawn as the map draws them. */
export function RouteMapLegend({ parked, moving }: { parked: string; moving: string }) {
  return (
    <ul className={styles.legend}>
      <li>
        <span className={styles.pin} aria-hidden="true" /> {parked}
      </li>
      <li>
        <span className={`${styles.pin} ${styles.moving}`} aria-hidden="true" /> {moving}
      </li>
    </ul>
  );
}
