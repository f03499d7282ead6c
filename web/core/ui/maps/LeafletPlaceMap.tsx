import 'leaflet/dist/leaflet.css';
import { latLngBounds, type LatLngTuple } from 'leaflet';
import { CircleMarker, MapContainer, Tooltip } from 'react-leaflet';
import { NO_TILES_NOTICE, type PlaceMapProps } from './PlaceMap';
import styles from './PlaceMap.module.css';

/** The zoom for a lone place: a few streets around it. */
const ONE_PLACE_ZOOM = 15;

/**
 * The loaded half of `PlaceMap`; import `PlaceMap` instead. No tile layer: dots need no pictures
 * (Leaflet's marker icons would), so nothing is fetched.
 */
export default function LeafletPlaceMap({ places, height = 320 }: PlaceMapProps) {
  const points = places.map((p): LatLngTuple => [p.lat, p.lng]);
  const framing =
    points.length > 1
      ? { bounds: latLngBounds(points), boundsOptions: { padding: [24, 24] as [number, number] } }
      : { center: points[0] ?? ([0, 0] as LatLngTuple), zoom: points.length ? ONE_PLACE_ZOOM : 1 };
  return (
    <figure className={styles.figure}>
      <MapContainer {...framing} className={styles.map} style={{ height }} attributionControl={false}>
        {places.map((place) => (
          <CircleMarker key={place.id} center={[place.lat, place.lng]} radius={8} className={styles.place}>
            <Tooltip permanent direction="top">
              {place.name}
            </Tooltip>
          </CircleMarker>
        ))}
      </MapContainer>
      <figcaption className={styles.notice}>{NO_TILES_NOTICE}</figcaption>
    </figure>
  );
}
