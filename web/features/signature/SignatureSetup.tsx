import { useMutation, useQuery } from '@apollo/client';
import { mdiDelete, mdiDraw, mdiUpload } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useRef, useState, type ChangeEvent } from 'react';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import type { Drawing } from './drawing';
import { SignaturePad } from './SignaturePad';
import { MY_SIGNATURE, SET_MY_SIGNATURE } from './signatureDocuments';
import { SAVE_FAILED, uploadSignature } from './uploadSignature';
import styles from './SignatureSetup.module.css';
import { errorText } from '@/core/data/errors';

export interface SignatureSetupProps {
  description?: string;
  onSaved?: (url: string) => void;
  /**
   * The synced store that holds the signer's own record. The server stamps that record anew with
   * the signature, and until the local copy has the new stamp, an edit of the record made offline
   * would be sent against the older one and refused as someone else's change: the store is synced
   * before the save is reported.
   */
  recordStore?: string;
  /** The online flag; the application's own by default. */
  online?: boolean;
}

/** Shows, draws, uploads and removes the signed-in user's signature; online only. */
export function SignatureSetup(props: SignatureSetupProps) {
  const appOnline = useOnlineStatus();
  const online = props.online ?? appOnline;
  if (!online) {
    return (
      <div className={styles.setup}>
        {props.description && <p>{props.description}</p>}
        <p className={styles.note}>Connect to the internet to view or change your signature.</p>
      </div>
    );
  }
  return <OnlineSignatureSetup {...props} />;
}

function OnlineSignatureSetup({ description, onSaved, recordStore }: SignatureSetupProps) {
  const notify = useNotify();
  const engine = useOptionalSyncEngine();
  const catchUp = async () => {
    if (engine && recordStore && engine.storeNames.includes(recordStore))
      await engine.syncOne(recordStore).catch(() => false);
  };
  const { data, loading, refetch } = useQuery(MY_SIGNATURE, { fetchPolicy: 'cache-and-network' });
  const [setSignature] = useMutation(SET_MY_SIGNATURE);
  const [drawingMode, setDrawingMode] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const chooser = useRef<HTMLInputElement>(null);
  const current = (data?.mySignature as string | null | undefined) || '';

  const save = async (signature: File | Drawing) => {
    setBusy(true);
    setError('');
    try {
      const link = await uploadSignature(signature);
      await setSignature({ variables: { url: link } });
      await refetch();
      onSaved?.(link);
      await catchUp();
      notify('success', 'Signature saved');
      setDrawingMode(false);
    } catch (failure) {
      setError(errorText(failure, SAVE_FAILED));
    } finally {
      setBusy(false);
    }
  };

  const remove = async () => {
    setBusy(true);
    setError('');
    try {
      await setSignature({ variables: { url: null } });
      await refetch();
      onSaved?.('');
      await catchUp();
      notify('success', 'Signature removed');
    } catch (failure) {
      setError(errorText(failure, 'Could not remove the signature.'));
    } finally {
      setBusy(false);
    }
  };

  const onPhoto = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Emptied at once, so choosing the same photo again uploads it again.
    event.target.value = '';
    if (file) void save(file);
  };

  return (
    <div className={styles.setup}>
      {description && <p>{description}</p>}
      {drawingMode ? (
        <SignaturePad
          busy={busy}
          onDone={(drawing) => void save(drawing)}
          onCancel={() => {
            setDrawingMode(false);
            setError('');
          }}
        />
      ) : (
        <>
          <div className={styles.preview}>
            {current ? (
              <img src={current} alt="Your signature" />
            ) : (
              <span>{loading ? 'Loading…' : 'No signature yet'}</span>
            )}
          </div>
          <div className={styles.buttons}>
            <button
              type="button"
              disabled={busy}
              onClick={() => {
                setError('');
                setDrawingMode(true);
              }}
            >
              <Icon path={mdiDraw} size={0.7} aria-hidden="true" /> Draw signature
            </button>
            <button type="button" disabled={busy} onClick={() => chooser.current?.click()}>
              <Icon path={mdiUpload} size={0.7} aria-hidden="true" /> {busy ? 'Working…' : 'Upload a photo'}
            </button>
            {current && (
              <button type="button" disabled={busy} onClick={() => void remove()}>
                <Icon path={mdiDelete} size={0.7} aria-hidden="true" /> Remove
              </button>
            )}
          </div>
          <p className={styles.hint}>
            For a photo, sign in dark ink on plain white paper. The background is removed for you.
          </p>
          <input
            ref={chooser}
            type="file"
            accept="image/png,image/jpeg,image/webp"
            hidden
            data-testid="signature-photo"
            onChange={onPhoto}
          />
        </>
      )}
      {error && (
        <p role="alert" className={styles.error}>
          {error}
        </p>
      )}
    </div>
  );
}
