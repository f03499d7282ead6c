import 'leaflet/dist/leaflet.css';
import { Icon } from 'leaflet';
import markerIcon from 'leaflet/dist/images/marker-icon.png';
import markerIcon2x from 'leaflet/dist/images/marker-icon-2x.png';
import markerShadow from 'leaflet/dist/images/marker-shadow.png';
import { useEffect, useState } from 'react';
import { MapContainer, Marker, TileLayer, useMap, useMapEvents } from 'react-leaflet';
import type { LocationMapProps, MapPoint } from './LocationMap';
import { mapTileTemplate } from './mapTiles';
import { NO_TILES_NOTICE } from './PlaceMap';
import styles from './PlaceMap.module.css';

const TILES = mapTileTemplate(import.meta.env as Record<string, string | undefined>);

// Leaflet finds its pin pictures by guessing their address from its style sheet; the bundled
// copies are used instead, so the pin shows without any lookup.
const PIN = new Icon.Default({ iconUrl: markerIcon, iconRetinaUrl: markerIcon2x, shadowUrl: markerShadow });

function MapEvents({ onPick, flyTo }: Pick<LocationMapProps, 'onPick' | 'flyTo'>) {
  const map = useMap();
  useMapEvents({ click: (event) => onPick({ latitude: event.latlng.lat, longitude: event.latlng.lng }) });
  useEffect(() => {
    if (flyTo) map.flyTo([flyTo.latitude, flyTo.longitude], flyTo.zoom);
  }, [map, flyTo]);
  return null;
}

function Pin({ point, onPick }: { point: MapPoint; onPick: (p: MapPoint) => void }) {
  return (
    <Marker
      position={[point.latitude, point.longitude]}
      icon={PIN}
      draggable
      eventHandlers={{
        dragend: (event) => {
          const { lat, lng } = (event.target as { getLatLng(): { lat: number; lng: number } }).getLatLng();
          onPick({ latitude: lat, longitude: lng });
        },
      }}
    />
  );
}

/** The loaded half of `LocationMap`; import `LocationMap` instead. */
export default function LeafletLocationMap({ center, zoom, marker, onPick, flyTo, height = 260 }: LocationMapProps) {
  const [tilesFailed, setTilesFailed] = useState(false);
  return (
    <figure className={styles.figure}>
      <MapContainer
        center={[center.latitude, center.longitude]}
        zoom={zoom}
        className={styles.map}
        style={{ height, borderRadius: 8 }}
      >
        {TILES && (
          <TileLayer
            url={TILES}
            attribution='&copy; <a href="https://www.openstreetmap.org/copyright">OpenStreetMap</a> contributors'
            eventHandlers={{ tileerror: () => setTilesFailed(true) }}
          />
        )}
        <MapEvents onPick={onPick} flyTo={flyTo} />
        {marker && <Pin point={marker} onPick={onPick} />}
      </MapContainer>
      {(!TILES || tilesFailed) && <figcaption className={styles.notice}>{NO_TILES_NOTICE}</figcaption>}
    </figure>
  );
}
