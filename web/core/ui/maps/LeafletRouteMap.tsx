import 'leaflet/dist/leaflet.css';
import { divIcon, latLngBounds, type LatLngTuple } from 'leaflet';
import { useEffect, useMemo, useState } from 'react';
import { MapContainer, Marker, Polyline, Popup, TileLayer, useMap } from 'react-leaflet';
import { mapTileTemplate } from './mapTiles';
import { NO_TILES_NOTICE } from './PlaceMap';
import type { RouteMapProps, RouteMarker } from './RouteMap';
import styles from './RouteMap.module.css';

const TILES = mapTileTemplate(import.meta.env as Record<string, string | undefined>);
const ATTRIBUTION = '&copy; <a href="https://www.openstreetmap.org/copyright">OpenStreetMap</a> contributors';

const START_ZOOM = 14;
const ONE_POINT_ZOOM = 15;
const MAX_FIT_ZOOM = 16;
const TRAIL_STYLE = { color: '#0d9488', weight: 4, opacity: 0.7 };

// Pins drawn by CSS, so no picture has to be found or fetched.
const pin = (moving: boolean) =>
  divIcon({
    className: moving ? `${styles.pin} ${styles.moving}` : styles.pin,
    iconSize: [22, 22],
    iconAnchor: [11, 11],
    popupAnchor: [0, -12],
  });
const PARKED_PIN = pin(false);
const MOVING_PIN = pin(true);

const reportedAt = (timestamp: string | null | undefined) => {
  const at = timestamp ? new Date(timestamp) : null;
  if (!at || Number.isNaN(at.getTime())) return '';
  return at.toLocaleString('en-GB', { day: '2-digit', month: 'short', hour: '2-digit', minute: '2-digit' });
};

/**
 * Frames the points again whenever their set changes (compared as text), not on every render.
 * Unanimated: a zoom animation still running when the page moves on fires on a removed map and throws.
 */
function Framing({ points }: { points: LatLngTuple[] }) {
  const map = useMap();
  const signature = points.map((p) => p.join(',')).join(';');
  useEffect(() => {
    if (points.length === 1) map.setView(points[0], ONE_POINT_ZOOM, { animate: false });
    else if (points.length > 1)
      map.fitBounds(latLngBounds(points), { padding: [40, 40], maxZoom: MAX_FIT_ZOOM, animate: false });
    // The signature stands for the points.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [map, signature]);
  return null;
}

function Pin({ marker }: { marker: RouteMarker }) {
  const when = reportedAt(marker.timestamp);
  return (
    <Marker
      position={[marker.position.latitude, marker.position.longitude]}
      icon={marker.moving ? MOVING_PIN : PARKED_PIN}
      title={marker.label}
      alt={marker.label}
    >
      <Popup>
        <div className={styles.popup}>
          <strong>{marker.label}</strong>
          {marker.sublabel && <span>{marker.sublabel}</span>}
          {marker.position.description && <span>{marker.position.description}</span>}
          {when && <span>Reported {when}</span>}
          {marker.onOpen && (
            <button type="button" className={styles.open} onClick={marker.onOpen}>
              Open vehicle
            </button>
          )}
        </div>
      </Popup>
    </Marker>
  );
}

/** The loaded half of `RouteMap`; import `RouteMap` instead. */
export default function LeafletRouteMap({ markers = [], trail = [], height = 340 }: RouteMapProps) {
  const [tilesFailed, setTilesFailed] = useState(false);
  const points = useMemo(
    () => [...markers.map((m) => m.position), ...trail].map((p): LatLngTuple => [p.latitude, p.longitude]),
    [markers, trail],
  );
  if (points.length === 0) return null;
  const line = trail.map((p): LatLngTuple => [p.latitude, p.longitude]);
  return (
    <figure className={styles.figure}>
      <MapContainer center={points[0]} zoom={START_ZOOM} className={styles.map} style={{ height }}>
        {TILES && (
          <TileLayer url={TILES} attribution={ATTRIBUTION} eventHandlers={{ tileerror: () => setTilesFailed(true) }} />
        )}
        <Framing points={points} />
        {line.length >= 2 && <Polyline positions={line} pathOptions={TRAIL_STYLE} />}
        {markers.map((marker) => (
          <Pin key={marker.id} marker={marker} />
        ))}
      </MapContainer>
      {(!TILES || tilesFailed) && <figcaption className={styles.notice}>{NO_TILES_NOTICE}</figcaption>}
    </figure>
  );
}
