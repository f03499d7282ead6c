import { useCallback, useEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { DB } from '@/core/data/DB';
import { isLockError } from '@/core/data/errors';
import { isDecryptionFailure } from '@/core/data/recordCrypto';
import { finishSignInTiming } from '@/core/app/session/signInTiming';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { useAppDispatch } from '@/core/app/store/hooks';
import { notify, setNotification } from '@/core/ui/notices/notificationSlice';
import type { ServerRecord } from '@/core/app/store/records';
import { forgetHandedRecord, handedFrameRecord } from './frameRecordHandoff';
import { readStoredSession, type FrameRecordConfig, type StoredSession } from './frameRecords';

export type ReadRecord = (store: string, id: string) => Promise<unknown>;

const readFromDB: ReadRecord = (store, id) => DB.get(store, id);

/**
 * Loads the signed-in user's own record for a frame, publishes it to the
 * store and reloads it on the sync events the config names. A locked
 * database is not a failure: the lock screen is showing and a later sync
 * reloads the record.
 *
 * @param read the record read; the local database unless a test hands in another.
 */
export function useFrameRecord(
  config: FrameRecordConfig,
  read: ReadRecord = readFromDB,
): { record: ServerRecord | null; session: StoredSession | null } {
  const navigate = useNavigate();
  const dispatch = useAppDispatch();
  const engine = useOptionalSyncEngine();
  const [session] = useState(() => readStoredSession());
  const sessionId = session?.id == null || session.id === '' ? null : String(session.id);
  const [handed] = useState(() => {
    const record = sessionId ? handedFrameRecord(config.store, sessionId) : null;
    return record && config.normalise ? config.normalise(record) : record;
  });
  const [record, setRecord] = useState<ServerRecord | null>(handed);
  const mounted = useRef(true);
  const latestLoad = useRef(0);

  const load = useCallback(async () => {
    if (!sessionId) {
      navigate(config.noSessionPath, { replace: true });
      return;
    }
    const fail = (path: string, message: string) => {
      navigate(path, { replace: true });
      dispatch(setNotification(notify('error', message)));
    };
    // Reads can finish out of order (one started before a pull wrote, one after); only the newest publishes.
    const thisLoad = ++latestLoad.current;
    try {
      const found = await read(config.store, sessionId);
      if (!mounted.current || thisLoad !== latestLoad.current) return;
      if (!found) return fail(config.signInPath, config.missingMessage);
      if (isDecryptionFailure(found)) return fail(config.signInPath, config.undecryptableMessage);
      const kept = config.normalise ? config.normalise(found as ServerRecord) : (found as ServerRecord);
      forgetHandedRecord();
      setRecord(kept);
      dispatch(config.publish(kept));
      finishSignInTiming();
    } catch (error) {
      if (!mounted.current || thisLoad !== latestLoad.current || isLockError(error)) return;
      console.error(config.failedLog, error);
      fail('/login', config.failedMessage);
    }
  }, [config, dispatch, navigate, read, sessionId]);

  useEffect(() => {
    if (!handed) return;
    dispatch(config.publish(handed));
    finishSignInTiming();
  }, [config, dispatch, handed]);

  useEffect(() => {
    mounted.current = true;
    void load();
    return () => {
      mounted.current = false;
    };
  }, [load]);

  useEffect(() => {
    if (!engine || config.reloadOn === 'never') return;
    const onComplete = () => void load();
    const onSuccess = ({ store }: { store: string }) => {
      if (store === 'school') void load();
    };
    engine.on('syncComplete', onComplete);
    if (config.reloadOn === 'syncCompleteOrSchoolStore') engine.on('syncSuccess', onSuccess);
    return () => {
      engine.off('syncComplete', onComplete);
      engine.off('syncSuccess', onSuccess);
    };
  }, [engine, config.reloadOn, load]);

  return { record, session };
}
