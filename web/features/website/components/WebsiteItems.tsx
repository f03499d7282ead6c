import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { KitPage, KitTabs } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import { GET_WEBSITE_ITEMS, SET_WEBSITE_VISIBILITY, type WebsiteItem, type WebsiteItemKind } from '../api/websiteItems';
import { useWebsiteMutation } from '../hooks/useWebsiteMutation';
import styles from './WebsiteItems.module.css';

/** The kinds as tabs, in order, each with its hint. */
export const WEBSITE_ITEM_KINDS: ReadonlyArray<readonly [WebsiteItemKind, string, string]> = [
  ['FACILITY', 'Facilities', "Photos come from each facility's images (Facility & Equipment Management)."],
  ['EVENT', 'Events', 'Upcoming and recent events you switch on appear on the Events page.'],
  ['ANNOUNCEMENT', 'Announcements', 'Shown on the News page, alongside your public QEN Social posts.'],
  ['POLICY', 'Policies', 'Published policies you switch on appear on the Policies page.'],
];

function ItemRow({ item, onToggle }: { item: WebsiteItem; onToggle: (item: WebsiteItem) => Promise<void> }) {
  const [busy, setBusy] = useState(false);
  const toggle = async () => {
    setBusy(true);
    try {
      await onToggle(item);
    } finally {
      setBusy(false);
    }
  };
  return (
    <li className={styles.row} aria-label={item.title}>
      {item.image && <img className={styles.thumb} src={item.image} alt="" width={64} height={48} />}
      <div className={styles.text}>
        <strong>{item.title}</strong>
        {item.subtitle && <span className={styles.subtitle}>{item.subtitle}</span>}
        {item.date && <span className={styles.muted}>{formatDate(item.date)}</span>}
      </div>
      <label className={styles.switch}>
        <input type="checkbox" checked={item.isPublic} disabled={busy} onChange={() => void toggle()} />
        <span>{item.isPublic ? 'On website' : 'Hidden'}</span>
      </label>
    </li>
  );
}

/** "On the website": which of the school's facilities, events, announcements and policies the public site may show. */
export function WebsiteItems() {
  const [kind, setKind] = useState<WebsiteItemKind>('FACILITY');
  const [, tabText, hint] = WEBSITE_ITEM_KINDS.find(([k]) => k === kind)!;
  const query = useQuery(GET_WEBSITE_ITEMS, { variables: { kind }, fetchPolicy: 'network-only' });
  const mutate = useWebsiteMutation();
  const items = query.data?.websiteItems;
  const words = tabText.toLowerCase();

  const toggle = async (item: WebsiteItem) => {
    const done = await mutate(SET_WEBSITE_VISIBILITY, { kind: item.kind, id: item.id, isPublic: !item.isPublic });
    // The box shows what the server last reported: a failed change reloads nothing.
    if (done) await query.refetch().catch(() => undefined);
  };

  let body;
  if (query.loading && !items) body = <p>Loading…</p>;
  else if (query.error && !items) body = <p role="alert">{`Couldn't load ${words}. Check your connection.`}</p>;
  else if (!items?.length) body = <p className={styles.muted}>{`No ${words} yet.`}</p>;
  else
    body = (
      <ul className={styles.list} aria-label={tabText}>
        {items.map((item) => (
          <ItemRow key={item.id} item={item} onToggle={toggle} />
        ))}
      </ul>
    );

  return (
    <KitPage
      title="On the website"
      hint="Choose what visitors can see. Nothing from the app appears on your website until you switch it on here."
    >
      <KitTabs tabs={WEBSITE_ITEM_KINDS.map(([k, text]) => [k, text] as const)} value={kind} onChange={setKind} />
      <section className={styles.card} aria-label={tabText}>
        <p className={styles.muted}>{hint}</p>
        {body}
      </section>
    </KitPage>
  );
}
