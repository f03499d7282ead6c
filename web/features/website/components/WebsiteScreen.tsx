import type { ReactNode } from 'react';
import { KitPage } from '@/core/ui/compact/kit';
import { useWebsite } from '../hooks/useWebsite';
import styles from './Website.module.css';

export const LOAD_FAILED = "Couldn't load your website. The website editor needs an internet connection.";

/** A website screen's page: "Loading…" until the website and the screen's value are there, the notice when it could not load. */
export function WebsiteScreen({
  title,
  lead,
  ready = true,
  children,
}: {
  title: string;
  lead: ReactNode;
  ready?: boolean;
  children?: ReactNode;
}) {
  const { site, loading } = useWebsite();
  if (loading) return <p>Loading…</p>;
  // A failed refetch after a change keeps the website last loaded, and with it what is being edited.
  if (!site) {
    return (
      <p className={styles.notice} role="alert">
        {LOAD_FAILED}
      </p>
    );
  }
  if (!ready) return <p>Loading…</p>;
  return (
    <KitPage title={title} hint={lead}>
      {children}
    </KitPage>
  );
}

/** One item of an editor's list: its heading and controls, then its fields. */
export function ItemCard({
  heading,
  controls,
  children,
}: {
  heading: string;
  controls: ReactNode;
  children?: ReactNode;
}) {
  return (
    <section className={styles.item} aria-label={heading}>
      <div className={styles.itemHead}>
        <h3 className={styles.itemTitle}>{heading}</h3>
        {controls}
      </div>
      {children}
    </section>
  );
}

/** A card of an editor: its title, hint and fields. */
export function EditorCard({ title, hint, children }: { title: string; hint?: ReactNode; children?: ReactNode }) {
  return (
    <section className={styles.card} aria-label={title}>
      <h2 className={styles.cardTitle}>{title}</h2>
      {hint && <p className={styles.muted}>{hint}</p>}
      {children}
    </section>
  );
}
