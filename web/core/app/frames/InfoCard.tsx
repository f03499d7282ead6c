import { useNavigate } from 'react-router-dom';
import { Button } from '@/core/ui/kit/Button';
import styles from './InfoCard.module.css';

export interface InfoCardProps {
  src?: string;
  title: string;
  desc: string;
  url: string;
}

/** A card button of the administrator's home dashboard. */
export function InfoCard({ src, title, desc, url }: InfoCardProps) {
  const navigate = useNavigate();
  return (
    <Button className={styles.card} onClick={() => navigate(url)}>
      {src && <img className={styles.image} src={src} alt={title} />}
      <h3 className={styles.title}>{title}</h3>
      <p className={styles.desc}>{desc}</p>
    </Button>
  );
}
