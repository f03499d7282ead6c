import { useRef, useState } from 'react';
import { WEBSITE_LIST_LIMITS, WEBSITE_TEXT_LIMITS as MAX } from '@qen/contract';
import { KitButton, KitInput } from '@/core/ui/compact/kit';
import { useDraftSection } from '../hooks/useDraftSection';
import { useWebsite } from '../hooks/useWebsite';
import type { WebsiteAlbum } from '../api/websiteOperations';
import { galleryFromDraft, type GalleryValue } from '../utils/draftMappings';
import { uploadAlbumPhotos, withPhotos } from '../utils/albumPhotos';
import { uploadWebsiteImage } from '../utils/uploadWebsiteImage';
import { hasBlankText } from '../utils/websiteRules';
import { ListItemControls } from './ListItemControls';
import { SaveDraftBar } from './SaveDraftBar';
import { AddItemButton, TextField } from './WebsiteFields';
import { ItemCard, WebsiteScreen } from './WebsiteScreen';
import styles from './Website.module.css';

type SetGallery = (change: (old: GalleryValue) => GalleryValue) => void;

function AlbumPhotos({ album, index, setGallery }: { album: WebsiteAlbum; index: number; setGallery: SetGallery }) {
  const { notify } = useWebsite();
  const chooser = useRef<HTMLInputElement>(null);
  const [remaining, setRemaining] = useState(0);
  const setAlbum = (change: (album: WebsiteAlbum) => WebsiteAlbum) =>
    setGallery((old) => ({ gallery: old.gallery.map((a, i) => (i === index ? change(a) : a)) }));

  const add = async (files: File[]) => {
    const added = await uploadAlbumPhotos(files, album.images.length, {
      upload: uploadWebsiteImage,
      onFailure: (message) => notify('error', message),
      onRemaining: setRemaining,
    });
    setAlbum((a) => ({ ...a, images: withPhotos(a.images, added) }));
    if (chooser.current) chooser.current.value = '';
  };

  return (
    <>
      <ul className={styles.photos}>
        {album.images.map((photo, n) => (
          <li key={`${n}-${photo.url}`}>
            <img src={photo.url} alt={photo.caption || `Photo ${n + 1}`} />
            <KitInput
              placeholder="Caption (optional)"
              value={photo.caption}
              maxLength={MAX.photoCaption}
              onChange={(e) => {
                const caption = e.target.value;
                setAlbum((a) => ({ ...a, images: a.images.map((p, i) => (i === n ? { ...p, caption } : p)) }));
              }}
            />
            <KitButton
              kind="ghost"
              onClick={() => setAlbum((a) => ({ ...a, images: a.images.filter((_, i) => i !== n) }))}
            >
              Remove
            </KitButton>
          </li>
        ))}
      </ul>
      <div className={styles.line}>
        <KitButton
          kind="ghost"
          disabled={remaining > 0 || album.images.length >= WEBSITE_LIST_LIMITS.albumPhotos}
          onClick={() => chooser.current?.click()}
        >
          {remaining > 0 ? `Uploading ${remaining}…` : '+ Add photos'}
        </KitButton>
        <span className={styles.muted}>
          {album.images.length} / {WEBSITE_LIST_LIMITS.albumPhotos} photos
        </span>
        <input
          ref={chooser}
          type="file"
          accept="image/*"
          multiple
          hidden
          aria-label="Photos to add"
          onChange={(e) => void add(Array.from(e.target.files ?? []))}
        />
      </div>
    </>
  );
}

/** The gallery: photo albums, each with a title, a description and its photos. */
export function WebsiteGallery() {
  const { value, set, dirty, save, reset, busy, generation } = useDraftSection(galleryFromDraft);
  const albums = value?.gallery ?? [];
  const setAlbumText = (index: number, change: Partial<WebsiteAlbum>) =>
    set((old) => ({ gallery: old.gallery.map((a, i) => (i === index ? { ...a, ...change } : a)) }));
  const titleMissing = hasBlankText(albums, (a) => a.title);
  return (
    <WebsiteScreen
      title="Gallery"
      lead="Photo albums for the Gallery page. Facility photos are managed on each facility (see “On the website”)."
      ready={value !== null}
    >
      {value && (
        <>
          {albums.map((album, index) => (
            <ItemCard
              key={`${generation}-${index}`}
              heading={album.title || `Album ${index + 1}`}
              controls={
                <ListItemControls list={albums} index={index} onChange={(gallery) => set('gallery', gallery)} />
              }
            >
              <TextField
                label="Album title"
                placeholder="Sports Day 2026"
                value={album.title}
                maxLength={MAX.albumTitle}
                onChange={(title) => setAlbumText(index, { title })}
              />
              <TextField
                label="Description"
                value={album.description}
                maxLength={MAX.albumDescription}
                onChange={(description) => setAlbumText(index, { description })}
              />
              <AlbumPhotos album={album} index={index} setGallery={set} />
            </ItemCard>
          ))}
          <AddItemButton
            full={albums.length >= WEBSITE_LIST_LIMITS.gallery}
            onClick={() => set('gallery', [...albums, { title: '', description: '', images: [] }])}
          >
            + New album
          </AddItemButton>
          {dirty && titleMissing && (
            <p className={styles.notice} role="alert">
              Every album needs a title before you can save.
            </p>
          )}
          <SaveDraftBar dirty={dirty} busy={busy} onSave={() => void save()} onReset={reset} canSave={!titleMissing} />
        </>
      )}
    </WebsiteScreen>
  );
}
