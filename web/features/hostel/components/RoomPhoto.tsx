import { useObjectAddress } from '@/core/ui/images/useObjectAddress';

/** A room photo: its link, or one picked offline read from this computer's store of pictures. */
export function RoomPhoto({ picture, className }: { picture: string; className?: string }) {
  const address = useObjectAddress(picture);
  if (!address) return <span className={className}>Photo kept on this computer</span>;
  return <img className={className} src={address} alt="" />;
}
