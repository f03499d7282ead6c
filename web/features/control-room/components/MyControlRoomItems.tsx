import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton, kitStyles } from '@/core/ui/compact/kit';
import { MY_OPS_ITEMS, type OpsItem } from '../api/opsRoom';
import { staffTargetRoute, type StaffRoot } from '../utils/opsItems';
import styles from './ControlRoom.module.css';
import { ControlRoomItemDialog } from './ControlRoomItemDialog';
import { Deadline, StatusBadge } from './OpsItemRow';

const POLL_MS = 120_000;

/** "Assigned to you": the signed-in staff member's own open items, shown only when there are some. */
export function MyControlRoomItems({ root }: { root: StaffRoot }) {
  const online = useOnlineStatus();
  const navigate = useNavigate();
  const [details, setDetails] = useState<OpsItem | null>(null);
  const mine = useQuery<{ myOpsItems: OpsItem[] }>(MY_OPS_ITEMS, {
    fetchPolicy: 'no-cache',
    pollInterval: POLL_MS,
    skip: !online,
  });
  const items = mine.data?.myOpsItems ?? [];
  if (!online || items.length === 0) return null;
  return (
    <section className={kitStyles.card} aria-label="Assigned to you">
      <h2 className={kitStyles.cardTitle}>{`Assigned to you (${items.length})`}</h2>
      <div className={styles.rows}>
        {items.map((item) => {
          const route = staffTargetRoute(item.target, root);
          return (
            <div key={item.id} className={styles.row} data-item={item.id}>
              <div className={styles.rowMain}>
                <strong>{item.title}</strong>
                <div>
                  {item.overdue ? 'Was due' : 'Due'} <Deadline item={item} /> <StatusBadge item={item} />
                </div>
              </div>
              <div className={styles.rowActions}>
                {route && (
                  <KitButton kind="ghost" onClick={() => navigate(route)}>
                    Open
                  </KitButton>
                )}
                <KitButton kind="ghost" onClick={() => setDetails(item)}>
                  Details
                </KitButton>
              </div>
            </div>
          );
        })}
      </div>
      {details && (
        <ControlRoomItemDialog
          item={details}
          mode="owner"
          onClose={() => setDetails(null)}
          onChanged={(changed) => {
            setDetails(changed);
            void mine.refetch();
          }}
        />
      )}
    </section>
  );
}
