import { useMutation, useQuery } from '@apollo/client';
import { useEffect, useState } from 'react';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton, KitField, KitInput, kitStyles } from '@/core/ui/compact/kit';
import { useNotify, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { OPS_ROOM_SETTINGS, UPDATE_OPS_ROOM_SETTINGS, type OpsKindSetting, type OpsRoomSettings } from '../api/opsRoom';
import { editedKinds, kindText, waitFields, type KindEdits, type WaitField } from '../utils/opsSettings';
import styles from './ControlRoom.module.css';

type Variables = {
  enabled?: boolean;
  kinds?: Array<{ kind: string; enabled?: boolean } & Partial<Record<WaitField, number>>>;
};

/** Switches the Control Room on or off and sets each kind's deadline and the waits before it is passed on. */
export function ControlRoomSettings() {
  const online = useOnlineStatus();
  const query = useQuery<{ opsRoomSettings: OpsRoomSettings }>(OPS_ROOM_SETTINGS, {
    fetchPolicy: 'no-cache',
    skip: !online,
  });
  const [update] = useMutation(UPDATE_OPS_ROOM_SETTINGS, { errorPolicy: 'all', fetchPolicy: 'no-cache' });
  const run = useRunMutation();
  const notify = useNotify();
  const [settings, setSettings] = useState<OpsRoomSettings | null>(null);
  const [edits, setEdits] = useState<KindEdits>({});
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    if (query.data?.opsRoomSettings) setSettings(query.data.opsRoomSettings);
  }, [query.data]);

  if (!online) return <p className={kitStyles.empty}>Control Room settings need an internet connection.</p>;
  if (query.error && !settings) return <p className={kitStyles.error}>{query.error.message}</p>;
  if (!settings) return <p className={kitStyles.hint}>Loading…</p>;

  /** Sends a change; the server's settings replace the panel's. Answers whether it went through. */
  const send = async (variables: Variables, success: string) => {
    setBusy(true);
    const data = (await run(update({ variables }), success)) as { updateOpsRoomSettings?: OpsRoomSettings } | undefined;
    setBusy(false);
    if (!data?.updateOpsRoomSettings) return false;
    setSettings(data.updateOpsRoomSettings);
    return true;
  };

  const saveTimes = async () => {
    const built = editedKinds(settings.kinds, edits);
    if ('problem' in built) {
      notify('error', built.problem);
      return;
    }
    if (await send({ kinds: built.kinds }, 'Control Room times saved')) setEdits({});
  };

  const edited = Object.keys(edits).length > 0;
  const editField = (kind: string, field: WaitField, text: string) =>
    setEdits((all) => ({ ...all, [kind]: { ...all[kind], [field]: text } }));

  return (
    <section aria-label="Control Room settings">
      <label>
        <input
          type="checkbox"
          checked={settings.enabled}
          disabled={busy}
          onChange={(event) =>
            void send(
              { enabled: event.target.checked },
              event.target.checked ? 'Control Room switched on' : 'Control Room switched off',
            )
          }
        />{' '}
        Show the Control Room on the home page and track items
      </label>
      <p className={kitStyles.hint}>
        Each kind of item has a deadline. If it passes, the owner is told. After the first wait the next person in line
        is told, and after the second wait you are.
      </p>
      {settings.kinds.map((kind) => (
        <KindBlock
          key={kind.kind}
          kind={kind}
          roomOn={settings.enabled}
          busy={busy}
          edits={edits[kind.kind]}
          onToggle={(on) =>
            void send({ kinds: [{ kind: kind.kind, enabled: on }] }, `${kind.label} ${on ? 'on' : 'off'}`)
          }
          onEdit={(field, text) => editField(kind.kind, field, text)}
        />
      ))}
      <div className={styles.buttons}>
        <KitButton disabled={busy || !edited} onClick={() => void saveTimes()}>
          {busy ? 'Saving…' : 'Save times'}
        </KitButton>
        {edited && (
          <KitButton kind="ghost" onClick={() => setEdits({})}>
            Undo changes
          </KitButton>
        )}
      </div>
    </section>
  );
}

function KindBlock({
  kind,
  roomOn,
  busy,
  edits,
  onToggle,
  onEdit,
}: {
  kind: OpsKindSetting;
  roomOn: boolean;
  busy: boolean;
  edits: Partial<Record<WaitField, string>> | undefined;
  onToggle: (on: boolean) => void;
  onEdit: (field: WaitField, text: string) => void;
}) {
  return (
    <div className={styles.section} data-kind={kind.kind}>
      <label>
        <input
          type="checkbox"
          checked={kind.enabled}
          disabled={!roomOn || busy}
          onChange={(event) => onToggle(event.target.checked)}
        />{' '}
        <strong>{kind.label}</strong>
      </label>
      <p className={kitStyles.hint}>{kindText(kind)}</p>
      {kind.enabled &&
        waitFields(kind).map(({ field, label }) => (
          <KitField key={field} label={label}>
            <KitInput
              type="number"
              min={0}
              max={kind.maxValue}
              step={1}
              value={edits?.[field] ?? String(kind[field])}
              onChange={(event) => onEdit(field, event.target.value)}
            />
          </KitField>
        ))}
    </div>
  );
}
