import { lazyPart } from '../kit/lazyPart';

export interface MapPoint {
  latitude: number;
  longitude: number;
}

export interface LocationMapProps {
  /** Where the map opens; later changes do not move it. */
  center: MapPoint;
  zoom: number;
  /** The pin, draggable; none without a point. */
  marker: MapPoint | null;
  /** A click on the map, or the end of a drag of the pin. */
  onPick: (point: MapPoint) => void;
  /** Flies the map here whenever a new object is given. */
  flyTo?: (MapPoint & { zoom: number }) | null;
  height?: number;
}

/** A map with one pin to place by clicking or dragging; Leaflet loads with the first one shown. */
export const LocationMap = lazyPart(() => import('./LeafletLocationMap'), 'Loading the map…');
