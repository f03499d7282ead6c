import { useEffect, useState } from 'react';
import { DB } from '@/core/data/DB';
import { FormContainer } from '@/core/ui/kit/FormContainer';
import { OfflineLoginForm } from './OfflineLoginForm';
import type { UnlockFormSettings } from './unlockForms';

/**
 * Lays the unlock form over the role's frame while the database is locked.
 * The frame stays mounted underneath, so unlocking returns to the same
 * screen with whatever was typed there.
 */
export function LockScreen({ type, store, setUser, svg }: UnlockFormSettings) {
  const [locked, setLocked] = useState(() => DB.isLocked());
  useEffect(() => {
    setLocked(DB.isLocked());
    return DB.onLockChange(setLocked);
  }, []);
  return (
    <FormContainer showForm={locked}>
      <OfflineLoginForm type={type} store={store} setUser={setUser} svg={svg} onSuccess={() => setLocked(false)} />
    </FormContainer>
  );
}
