import { lazyPart } from '../kit/lazyPart';

/** A point to mark on a map. */
export interface MapPlace {
  id: string;
  name: string;
  lat: number;
  lng: number;
}

export interface PlaceMapProps {
  places: readonly MapPlace[];
  /** The map's height in pixels; it takes its container's width. */
  height?: number;
}

/** What every map says, since no map tile server is reachable from the app. */
export const NO_TILES_NOTICE =
  'No map tiles: the map server cannot be reached, so places are shown without a background map.';

/** A Leaflet map of places, each a labelled dot; Leaflet loads with the first map shown. */
export const PlaceMap = lazyPart(() => import('./LeafletPlaceMap'), 'Loading the map…');
