import { mdiImagePlus } from '@mdi/js';
import { useEffect, useRef, useState } from 'react';
import { useNotify } from '@/core/ui/kit/useNotify';
import { ImageCropper } from './ImageCropper';
import { saveOfflineImage } from '../../sync/pictures/offlineImages';
import { postMultipart, uploadedLink } from '../../sync/pictures/postMultipart';
import { UploadInput } from './UploadInput';
import { useObjectAddress } from './useObjectAddress';
import styles from './Upload.module.css';

export interface UploadProps {
  /** Called when the user removes or cancels the picture. */
  cancelHandler?: () => void;
  /** Receives the link, the local key or the typed address. */
  addHandler?: (image: string) => void;
  /** The screen's current value: a link, a local key, or nothing. */
  image?: string | null;
  /** Icon path of the file field. */
  path?: string;
  className?: string;
  heading?: string;
  uploadPlaceholder?: string;
  allowUrl?: boolean;
  isTouched?: boolean;
  id?: string;
  folder?: string;
  isOnline?: boolean;
  enableCrop?: boolean;
}

const DEFAULT_PLACEHOLDER = 'Image (Must be less than 2mb)';
const EMPTY_PREVIEW = 'Image will appear here';
const RETRY_PLACEHOLDER = 'Select another image and try again or reopen page';

type Mode = 'file' | 'url';
type UrlState = 'none' | 'loading' | 'loaded' | 'failed';

/** The image picker: a file (cropped, then uploaded or kept offline) or, where allowed, a web address. */
export function Upload({
  cancelHandler,
  addHandler,
  image,
  path = mdiImagePlus,
  className,
  heading,
  uploadPlaceholder,
  allowUrl = false,
  isTouched = false,
  id,
  folder = 'general',
  isOnline = true,
  enableCrop = true,
}: UploadProps) {
  const notify = useNotify();
  const startPlaceholder = uploadPlaceholder || DEFAULT_PLACEHOLDER;
  const [mode, setMode] = useState<Mode>('file');
  const [current, setCurrent] = useState<string | null>(image || null);
  const [added, setAdded] = useState(Boolean(image));
  const [storing, setStoring] = useState(false);
  const [placeholder, setPlaceholder] = useState(startPlaceholder);
  const [cropSource, setCropSource] = useState<{ file: File; address: string } | null>(null);
  const [typed, setTyped] = useState('');
  const [urlState, setUrlState] = useState<UrlState>('none');
  const preview = useObjectAddress(mode === 'file' ? current : null);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  // The screen's own value counts as added whenever it sets or changes it.
  useEffect(() => {
    if (image) {
      setMode('file');
      setCurrent(image);
      setAdded(true);
    } else if (image !== undefined) {
      setCurrent(null);
      setAdded(false);
    }
  }, [image]);

  useEffect(
    () => () => {
      if (cropSource) URL.revokeObjectURL(cropSource.address);
    },
    [cropSource],
  );

  const keepOffline = async (picture: Blob) => {
    try {
      const key = await saveOfflineImage(picture, folder);
      if (!mounted.current) return;
      setCurrent(key);
      setAdded(false);
      notify('info', "You're offline — image saved locally and will be uploaded when back online.");
    } catch {
      notify('error', 'Failed to save image locally.');
    }
  };

  const store = async (picture: Blob, name: string) => {
    setStoring(true);
    try {
      if (!isOnline) {
        await keepOffline(picture);
        return;
      }
      const body = new FormData();
      body.append('image', picture, name || 'image.jpg');
      body.append('folder', folder);
      const answer = await postMultipart(body, '/image');
      if (!mounted.current) return;
      const link = uploadedLink(answer);
      if (link) {
        setCurrent(link);
        setAdded(false);
        return;
      }
      // The connection dropped before the online flag noticed: kept here like any picture picked offline.
      if (answer?.unsent) {
        await keepOffline(picture);
        return;
      }
      setPlaceholder(RETRY_PLACEHOLDER);
      notify('error', (typeof answer?.message === 'string' && answer.message) || 'Something went wrong');
    } finally {
      if (mounted.current) setStoring(false);
    }
  };

  const onFileChosen = (file: File) => {
    if (enableCrop) setCropSource({ file, address: URL.createObjectURL(file) });
    else void store(file, file.name);
  };

  const onCropped = (picture: Blob) => {
    const name = cropSource?.file.name ?? 'image.jpg';
    setCropSource(null);
    void store(picture, name);
  };

  const add = () => {
    const value = mode === 'url' ? typed : current;
    if (!value) return;
    addHandler?.(value);
    if (image === undefined) {
      // A screen that keeps no value of its own gets an empty picker back for the next picture.
      setCurrent(null);
      setTyped('');
      setUrlState('none');
      setPlaceholder(startPlaceholder);
      setAdded(false);
    } else {
      setAdded(true);
    }
  };

  const clear = () => {
    if (mode === 'url') {
      setTyped('');
      setUrlState('none');
    } else {
      setCurrent(null);
      setPlaceholder(startPlaceholder);
    }
    setAdded(false);
    cancelHandler?.();
  };

  const onTyped = (text: string) => {
    setTyped(text);
    setUrlState(text ? 'loading' : 'none');
  };

  const hasPicture = mode === 'url' ? urlState === 'loaded' : Boolean(current);
  return (
    <div className={[styles.upload, className].filter(Boolean).join(' ')}>
      {heading && <h3 className={styles.heading}>{heading}</h3>}
      {!isOnline && <p className={styles.offline}>Offline — images will be uploaded automatically when back online</p>}
      <div className={styles.modes}>
        <button type="button" aria-pressed={mode === 'file'} onClick={() => setMode('file')}>
          File Upload
        </button>
        {allowUrl && (
          <button type="button" aria-pressed={mode === 'url'} onClick={() => setMode('url')}>
            URL
          </button>
        )}
      </div>

      {mode === 'file' && !current && !storing && (
        <UploadInput
          id={id || 'image'}
          setValue={onFileChosen}
          IsTouched={isTouched}
          path={path}
          placeholderIfValid={placeholder}
          placeholderIfInvalid="Please provide a valid image"
        />
      )}
      {storing && (
        <div className={styles.dots} role="status" aria-label="Saving image">
          <span />
          <span />
          <span />
        </div>
      )}
      {mode === 'url' && (
        <input
          className={styles.url}
          autoFocus
          placeholder="Image url"
          value={typed}
          onChange={(event) => onTyped(event.target.value)}
        />
      )}

      <div className={styles.preview}>
        {mode === 'file' && current && preview && <img src={preview} alt="Chosen" />}
        {mode === 'file' && !current && <span>{EMPTY_PREVIEW}</span>}
        {mode === 'url' && typed && (
          <img
            key={typed}
            src={typed}
            alt="Chosen"
            hidden={urlState !== 'loaded'}
            onLoad={() => setUrlState('loaded')}
            onError={() => setUrlState('failed')}
          />
        )}
        {mode === 'url' && urlState === 'failed' && <span>Image does not exist. Check the url.</span>}
        {mode === 'url' && urlState === 'none' && <span>{EMPTY_PREVIEW}</span>}
      </div>

      {hasPicture && (
        <div className={styles.actions}>
          {!added && (
            <button type="button" className={styles.primary} onClick={add}>
              Add
            </button>
          )}
          <button type="button" onClick={clear}>
            {added ? 'Remove' : 'Cancel'}
          </button>
        </div>
      )}

      {cropSource && <ImageCropper src={cropSource.address} onCrop={onCropped} onCancel={() => setCropSource(null)} />}
    </div>
  );
}
